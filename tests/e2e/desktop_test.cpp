#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sysboxpic.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"

namespace {

// SIGTERM is caught once the program's SigCgt mask (Linux) says so.
bool CatchesSigterm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

pid_t StartUnderSdlDummy(const std::string& root, const std::string& shot, const std::string& log)
{
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        execl(ZZ_EXE, ZZ_EXE, "--root", root.c_str(), "--screenshot", shot.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the program is still running after the wait
// (it is killed then).
int WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// On a desktop no screen offers a quit yet: SIGTERM (and Ctrl+C) must end
// the real SDL back-end in order, with its outputs written.
TEST(EndToEndDesktop, SigtermEndsTheSdlRunInOrder)
{
    std::string dir = TestKit_FreshDir("e2e_sigterm");
    std::filesystem::copy(ZZ_GAME_DIR, dir + "/game", std::filesystem::copy_options::recursive);
    std::string shot = dir + "/shot.png";
    std::string log = dir + "/stderr.txt";
    pid_t pid = StartUnderSdlDummy(dir + "/game", shot, log);
    ASSERT_GT(pid, 0);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!CatchesSigterm(pid) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));   // into the game's loop
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), 0) << TestKit_ReadFile(log);
    EXPECT_NE(TestKit_ReadFile(log).find("SIGTERM received"), std::string::npos);
    TestImage image;
    EXPECT_TRUE(TestKit_ReadPng(shot, &image));
}

// ---- Message boxes on a bare X server ----

namespace {

// An X server of our own: Xvfb on a free display, 800 x 600 so that the
// game's screen and its boxes land on the root one pixel for one.
struct BareXServer {
    pid_t pid = -1;
    std::string display;

    bool Start()
    {
        for (int number = 70 + getpid() % 50; number < 200; ++number) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            display = ":" + std::to_string(number);
            pid = fork();
            if (pid == 0) {
                int quiet = open("/dev/null", O_WRONLY);
                dup2(quiet, 1);
                dup2(quiet, 2);
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < end &&
                   waitpid(pid, nullptr, WNOHANG) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return std::filesystem::exists(socket);
        }
        return false;
    }

    ~BareXServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct RootPicture {
    int width = 0, height = 0;
    std::vector<u32> rgb;   // 0xRRGGBB
};

u32 BigEndian32(const std::string& bytes, size_t at)
{
    auto b = [&](size_t i) { return static_cast<u32>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// The root window as xwd writes it (a TrueColor screen of 24 or 32 bits a
// pixel): header, colour entries, then the rows.
bool ReadXwd(const std::string& bytes, RootPicture* out)
{
    if (bytes.size() < 100)
        return false;
    u32 headerSize = BigEndian32(bytes, 0), width = BigEndian32(bytes, 16);
    u32 height = BigEndian32(bytes, 20), byteOrder = BigEndian32(bytes, 28);
    u32 bitsPerPixel = BigEndian32(bytes, 44), bytesPerLine = BigEndian32(bytes, 48);
    u32 redMask = BigEndian32(bytes, 56), greenMask = BigEndian32(bytes, 60);
    u32 blueMask = BigEndian32(bytes, 64), colours = BigEndian32(bytes, 76);
    size_t start = static_cast<size_t>(headerSize) + colours * 12u;
    u32 step = bitsPerPixel / 8;
    if ((step != 3 && step != 4) || width > 8192 || height > 8192 ||
        start + static_cast<size_t>(bytesPerLine) * height > bytes.size())
        return false;
    auto channel = [](u32 value, u32 mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return (value >> shift) & 0xFF;
    };
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->rgb.assign(static_cast<size_t>(width) * height, 0);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * step;
            u32 value = 0;
            for (u32 i = 0; i < step; ++i)
                value |= static_cast<u32>(p[i]) << (byteOrder == 0 ? 8 * i : 8 * (step - 1 - i));
            out->rgb[y * width + x] = channel(value, redMask) << 16 | channel(value, greenMask) << 8 |
                                      channel(value, blueMask);
        }
    return true;
}

// Where the whole picture shows on the root, pixel for pixel; false when
// it is nowhere.
bool FindPicture(const RootPicture& root, const SysBoxPicture& box, int* atX, int* atY)
{
    auto same = [&](int x, int y) {
        for (int row = 0; row < box.height; ++row)
            for (int column = 0; column < box.width; ++column)
                if ((box.argb[static_cast<size_t>(row) * box.width + column] & 0xFFFFFF) !=
                    root.rgb[static_cast<size_t>(y + row) * root.width + x + column])
                    return false;
        return true;
    };
    for (int y = 0; y + box.height <= root.height; ++y)
        for (int x = 0; x + box.width <= root.width; ++x)
            if (same(x, y)) {
                *atX = x;
                *atY = y;
                return true;
            }
    return false;
}

// The box the program printed on standard error: its title and its lines.
bool PrintedBox(const std::string& log, std::string* title, std::string* text)
{
    const std::string head = "zizezedo: message box \"";
    size_t at = log.find(head);
    if (at == std::string::npos)
        return false;
    size_t close = log.find("\":\n", at);
    if (close == std::string::npos)
        return false;
    *title = log.substr(at + head.size(), close - at - head.size());
    text->clear();
    for (size_t line = close + 3; log.compare(line, 2, "  ") == 0;) {
        size_t end = log.find('\n', line);
        if (end == std::string::npos)
            return false;
        *text += (text->empty() ? "" : "\n") + log.substr(line + 2, end - line - 2);
        line = end + 1;
    }
    return true;
}

}  // namespace

// A box paints its text and its button on a bare X server (no window
// manager, no fonts): before the game's window is up, in a window of its
// own (/!'s box); over the game's window once it is (the report of a font
// file that is missing, as the "Game saved" box comes over the in-game
// menu). The root's picture holds the whole box, pixel for pixel, then
// SIGTERM closes it and the game quits in order. Xvfb and xwd come from
// scripts/deps.sh: without them this test fails, it does not skip.
TEST(EndToEndDesktop, MessageBoxesPaintTheirTextAndButtonOnABareXServer)
{
    ASSERT_EQ(std::system("command -v Xvfb >/dev/null && command -v xwd >/dev/null"), 0)
        << "Xvfb and xwd are needed: scripts/deps.sh installs them";
    BareXServer server;
    ASSERT_TRUE(server.Start()) << "Xvfb did not start";
    std::string dir = TestKit_FreshDir("e2e_xboxes");
    std::filesystem::copy(ZZ_GAME_DIR, dir + "/game", std::filesystem::copy_options::recursive);
    std::filesystem::copy(dir + "/game", dir + "/nofont", std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir + "/nofont/DATA/VSMALL.FNT");
    struct Case {
        const char* name;
        std::string root;
        const char* switches;
    } cases[] = {{"own window", dir + "/game", "/!"}, {"over the game", dir + "/nofont", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log = c.root + "/stderr.txt";
        std::string command = "cd " + c.root + " && exec env -u SDL_VIDEODRIVER DISPLAY=" +
                              server.display + " ASAN_OPTIONS=detect_leaks=0 " + ZZ_EXE +
                              " --root " + c.root + " " + c.switches + " 2>" + log;
        pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        std::string title, text;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!PrintedBox(TestKit_ReadFile(log), &title, &text) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The root is read again until the box shows on it (a loaded machine
        // takes a while to map and paint a window), for ten seconds at most.
        SysBoxPicture box;
        SysBoxPic_Paint(title.c_str(), text.c_str(), {{SYS_ID_OK, "OK"}}, 0, &box);
        std::string shot = c.root + "/root.xwd";
        const std::string capture = "xwd -root -silent -display " + server.display + " > " + shot;
        bool captured = false, found = false;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!found && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RootPicture root;
            captured = std::system(capture.c_str()) == 0 && ReadXwd(TestKit_ReadFile(shot), &root);
            int x = -1, y = -1;
            found = captured && FindPicture(root, box, &x, &y);
        }
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), 0) << TestKit_ReadFile(log);
        ASSERT_FALSE(title.empty() && text.empty()) << TestKit_ReadFile(log);
        EXPECT_TRUE(captured) << capture;
        EXPECT_TRUE(found) << title << ": " << text;
    }
}
