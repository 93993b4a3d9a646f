// A headless platform in a fresh directory for the file loaders: files are
// written there, and the error codes reported so far can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/ourmem.h"
#include "platform/syswin.h"
#include "tests/support/testkit.h"
#include "tools/dataset.h"

class LoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = TestKit_FreshDir(std::string("loader_") +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
        TestKit_StartHeadless(root);
        App_SetDefaults();
        liveAtStart = OurMem_LiveBlocks();
    }

    void TearDown() override { SysRun_StopHeadless(); }

    // Host path of a file written into the test directory.
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        DataSet_WriteFile(root, name, bytes);
        return DataSet_HostPath(root, name);
    }

    // The codes of the error reports shown so far, in order.
    static std::vector<u32> Codes()
    {
        std::vector<u32> codes;
        for (int i = 0; i < SysWin_BoxCount(); ++i) {
            const char* title = nullptr;
            const char* text = nullptr;
            u32 style = 0;
            SysWin_BoxAt(i, &title, &text, &style);
            std::string body = text ? text : "";
            size_t at = body.find("N\xB0");
            if (at != std::string::npos)
                codes.push_back(static_cast<u32>(std::stoul(body.substr(at + 2, 8), nullptr, 16)));
        }
        return codes;
    }

    i32 LeakedBlocks() const { return OurMem_LiveBlocks() - liveAtStart; }

    std::string root;
    i32 liveAtStart = 0;
};
