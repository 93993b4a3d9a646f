// Every text a page writes stands out from the picture it is written on:
// wherever a page draws a text, each pixel of the data set's picture there
// stands 3:1 or more against the colour the code draws that text in (the
// ratio of relative luminances, sRGB, as accessibility guidelines reckon
// contrast). Pages: the dashboard's, the office book's (menus, briefings,
// options, saved games), the nation page, the boxes, the status line and the
// message window, the town names, the result and wait screens and the
// boarding battle's panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boarding/abomsg.h"
#include "boarding/abomsgbox.h"
#include "boarding/abopanel.h"
#include "interface/dash.h"
#include "interface/intermission.h"
#include "interface/msgwin.h"
#include "interface/office.h"
#include "interface/options.h"
#include "interface/parchment.h"
#include "sea/session.h"
#include "tests/support/datapicture.h"
#include "tests/support/drawncheck.h"
#include "tools/frontset.h"

namespace {

const u16 Key = 0x7C1F;
const u16 White = 0x7FFF, Black = 0x0000;

struct Area {
    int x, y, w, h;
};

// A picture of the data set, where a page writes on it and in which colours.
struct TextOnPicture {
    const char* page;
    const char* picture;   // under the data set's root
    Area where;            // in the picture's own pixels
    std::vector<u16> colours;
    Area spared = {0, 0, 0, 0};   // a drawing no text of the page reaches
};

// Inside a rim of two pixels: a plate's whole face.
Area Face(int w, int h)
{
    return {2, 2, w - 4, h - 4};
}

// The book's page under the office panel (the panel's pixel (x, y) is the
// book's (x + 24, y + 116)), inside the page's ruled border.
const Area BookPage = {32, 120, 352, 352};
const Area Quill = {FRONTSET_QUILL_X, FRONTSET_QUILL_Y, FRONTSET_QUILL_W, FRONTSET_QUILL_H};

// The towns list's names and prices in every sort, its page figure and the
// aggression's word.
const std::vector<u16> TownsListColours = {DASH_LIST_NAME_COLOUR, DASH_LIST_SORTED_COLOUR, DASH_GOLD_COLOUR,
                                           DASH_LIST_LIT_COLOUR, DASH_WHITE};

const std::vector<TextOnPicture>& Texts()
{
    static const std::vector<TextOnPicture> texts = {
        // The dashboard. The strip and page tiles carry the gold, the sail
        // page's and the overview's captions and the foot of the second
        // gauge's figure.
        {"top strip: the gold", "DATA\\Board\\BACKW1.TGA", {0, 0, 32, 32}, {DASH_GOLD_COLOUR}},
        {"page tile: captions", "DATA\\Board\\BACKW2.TGA", {0, 0, 32, 32},
         {DASH_NAME_COLOUR, DASH_OVERVIEW_COLOUR, DASH_WHITE}},
        {"name plate", "DATA\\Board\\W2NAME1.TGA", {18, 4, 158, 12}, {DASH_NAME_COLOUR}},
        {"second name plate", "DATA\\Board\\W2NAME2.TGA", {18, 4, 158, 12}, {DASH_NAME_COLOUR}},
        {"boat type plate", "DATA\\Board\\W2TYPE.TGA", {2, 4, 156, 12}, {DASH_TYPE_COLOUR}},
        // The state figures of the boat page, at the pictures' foot.
        {"sails state", "DATA\\Board\\W2ETAVOI.TGA", {1, 88, 76, 13}, {DASH_NAME_COLOUR}},
        {"hull state", "DATA\\Board\\W2ETACOQ.TGA", {1, 88, 76, 13}, {DASH_NAME_COLOUR}},
        {"crew state", "DATA\\Board\\W2ETAMOR.TGA", {1, 88, 76, 13}, {DASH_NAME_COLOUR}},
        {"characteristics: a boat's title, a building's, captions and values", "DATA\\Board\\W2CARACT.TGA",
         {4, 4, 158, 86}, {DASH_CAPTION_COLOUR, DASH_BLACK, DASH_TITLE_COLOUR}},
        {"price", "DATA\\Board\\W2PRICE.TGA", Face(114, 22), {DASH_GOLD_COLOUR}},
        {"trade: unit price", "DATA\\Board\\W2ETIQUE.TGA", Face(110, 20), {DASH_PRICE_TAG_COLOUR}},
        {"trade: the town's quantity", "DATA\\Board\\W2QTYSR.TGA", Face(56, 18), {DASH_WHITE}},
        {"trade: the boat's quantity", "DATA\\Board\\W2QTYDS.TGA", Face(56, 18), {DASH_WHITE}},
        {"hold: the stock's figure", "DATA\\Board\\W2JAUGHT.TGA", {3, 3, 60, 12}, {DASH_WHITE}},
        {"exchange: the partner's figure", "DATA\\Board\\W2JAUGBA.TGA", {3, 10, 60, 12}, {DASH_WHITE}},
        {"buildings: the action", "DATA\\Board\\W2ACTION.TGA", Face(94, 20), {DASH_WHITE}},
        // The tabs (black, the active one white on its pressed picture) and
        // the towns button (white in every look).
        {"tab, towns button", "DATA\\Board\\WGBTLONN.TGA", Face(94, 22), {DASH_BLACK, DASH_WHITE}},
        {"active tab, towns button pressed", "DATA\\Board\\WGBTLONP.TGA", Face(94, 22), {DASH_WHITE}},
        {"towns button lit", "DATA\\Board\\WGBTLONL.TGA", Face(94, 22), {DASH_WHITE}},
        // The towns list's sort buttons: black, white when their sort is on,
        // either under the cursor.
        {"sort by buying", "DATA\\Board\\W5ACHATN.TGA", Face(94, 18), {DASH_BLACK}},
        {"sort by buying, lit", "DATA\\Board\\W5ACHATL.TGA", Face(94, 18), {DASH_BLACK, DASH_WHITE}},
        {"sort by buying, on", "DATA\\Board\\W5ACHATP.TGA", Face(94, 18), {DASH_WHITE}},
        {"sort by selling", "DATA\\Board\\W5VENTEN.TGA", Face(94, 18), {DASH_BLACK}},
        {"sort by selling, lit", "DATA\\Board\\W5VENTEL.TGA", Face(94, 18), {DASH_BLACK, DASH_WHITE}},
        {"sort by selling, on", "DATA\\Board\\W5VENTEP.TGA", Face(94, 18), {DASH_WHITE}},
        // The message buttons' counts of new messages, in every look.
        {"info messages", "DATA\\Board\\W4MISSIN.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"info messages, lit", "DATA\\Board\\W4MISSIL.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"info messages, pressed", "DATA\\Board\\W4MISSIP.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"objective messages", "DATA\\Board\\W4MESSAN.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"objective messages, lit", "DATA\\Board\\W4MESSAL.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"objective messages, pressed", "DATA\\Board\\W4MESSAP.TGA", Face(64, 29), {DASH_GOLD_COLOUR}},
        {"towns list: the nation's name", "DATA\\Board\\W5PAYS.TGA", Face(118, 18), {DASH_NAME_COLOUR}},
        {"towns list: the first row's name", "DATA\\Board\\W5FONDHT.TGA", {2, 118, 188, 12}, TownsListColours},
        {"towns list: the rows", "DATA\\Board\\W5FONDBS.TGA", {2, 0, 188, 126}, TownsListColours},
        // The office book: the book's texts, the menus' labels, the options'
        // rows and a title typed on the saved-games page. A label under the
        // cursor is drawn in OFFICE_LABEL_LIT over the black shadow of every
        // label: no colour stands 3:1 from both it and OFFICE_LABEL, so the
        // lit label is read by its shadow, which is checked here in black.
        {"office book", "DATA\\Menu1\\BUROSP14.TGA", BookPage, {OFFICE_TEXT, OFFICE_LABEL, OPTIONS_ROW_COLOUR, Black},
         Quill},
        {"nation page", "DATA\\Menu1\\Fond_Nat.TGA", Face(260, 160), {OFFICE_LABEL, Black}},
        {"nation page: the nation's name", "DATA\\Menu1\\Cn_nl.TGA", Face(240, 42), {OFFICE_LABEL, Black}},
        {"nation page: the captain's name", "DATA\\Menu1\\Cn_cl.TGA", Face(240, 42), {OFFICE_LABEL, Black}},
        {"office: help line on the desk", "DATA\\Menu1\\BUROFON1.TGA", {0, 552, 800, 46}, {White}},
        // Boxes, lines and names on parchment.
        {"message box, message window", "DATA\\PARCHMNT\\WMFOND.TGA", {6, 6, 468, 148}, {Black, MSG_TEXT_COLOUR}},
        {"status line, battle message", "DATA\\PARCHMNT\\MESSAGE.TGA", {1, 1, 494, 30},
         {MSG_TEXT_COLOUR, ABO_MSG_COLOUR}},
        {"town name, small", "DATA\\PARCHMNT\\Nomvilsm.tga", Face(126, 30), {PARCHMENT_TEXT_COLOUR}},
        {"town name, big", "DATA\\PARCHMNT\\Nomvilbi.tga", Face(188, 30), {PARCHMENT_TEXT_COLOUR}},
        // The result screens' words, and the trainings' lessons in their
        // frames; the wait screens' loading line.
        {"mission accomplished", "DATA\\Ecrans\\Gagne.TGA", {150, RESULT_TEXT_Y - 2, 500, 19},
         {RESULT_SHADOW_COLOUR, RESULT_TEXT_COLOUR}},
        {"mission failed", "DATA\\Ecrans\\Perdu.TGA", {150, RESULT_TEXT_Y - 2, 500, 19},
         {RESULT_SHADOW_COLOUR, RESULT_TEXT_COLOUR}},
        {"sailing lesson", "DATA\\Ecrans\\Explor.TGA", {152, 72, 496, 320}, {OFFICE_TEXT}},
        {"trading lesson", "DATA\\Ecrans\\CANONIER.TGA", {152, 72, 496, 320}, {OFFICE_TEXT}},
        {"battle lesson", "DATA\\Ecrans\\ABORDAGE.TGA", {152, 72, 496, 320}, {OFFICE_TEXT}},
        {"boarding lesson", "DATA\\Ecrans\\VESPAROE.TGA", {152, 72, 496, 320}, {OFFICE_TEXT}},
        {"wait screen", "DATA\\Ecrans\\Wait.TGA", {0, 552, 800, 40}, {WAIT_TEXT_COLOUR}},
        {"wait screen 1", "DATA\\Ecrans\\Wait1.TGA", {0, 552, 800, 40}, {WAIT_TEXT_COLOUR}},
        {"wait screen 2", "DATA\\Ecrans\\Wait2.TGA", {0, 552, 800, 40}, {WAIT_TEXT_COLOUR}},
        {"wait screen 3", "DATA\\Ecrans\\Wait3.TGA", {0, 552, 800, 40}, {WAIT_TEXT_COLOUR}},
        {"wait screen 4", "DATA\\Ecrans\\Wait4.TGA", {0, 552, 800, 40}, {WAIT_TEXT_COLOUR}},
        // The boarding's panels: the engagement's name and boat count, the
        // battle's side panel, its box and the box's buttons.
        {"engagement: the name", "DATA\\F_Board\\wafond.TGA", {6, 8, 146, 12}, {ENGAGEMENT_PANEL_TEXT_COLOUR}},
        {"engagement: the boats", "DATA\\F_Board\\wafond.TGA", {19, 73, 24, 12}, {ENGAGEMENT_PANEL_TEXT_COLOUR}},
        {"battle side panel", "DATA\\Abordage\\Interf\\WBFond.TGA", Face(192, 600),
         {SIDE_NAME_COLOUR, SIDE_TITLE_COLOUR}},
        {"battle box", "DATA\\Abordage\\Interf\\AB_MESS.TGA", {4, 4, 378, 152}, {MSGBOX_TEXT_COLOUR}},
        {"battle box button", "DATA\\Abordage\\Interf\\AB_M_BTN.TGA", Face(120, 32), {MSGBOX_BUTTON_TEXT_COLOUR}},
        {"battle box button, pressed", "DATA\\Abordage\\Interf\\AB_M_BTP.TGA", Face(120, 32),
         {MSGBOX_BUTTON_TEXT_COLOUR}},
        {"battle box button, lit", "DATA\\Abordage\\Interf\\AB_M_BTL.TGA", Face(120, 32),
         {MSGBOX_BUTTON_TEXT_COLOUR}},
    };
    return texts;
}

using Picture = DataPicture;

Picture Load(const std::string& relative)
{
    return DataPicture_Load(ZZ_GAME_DIR, relative);
}

bool Inside(const Area& a, int x, int y)
{
    return x >= a.x && y >= a.y && x < a.x + a.w && y < a.y + a.h;
}

}  // namespace

TEST(PageTextContrast, EveryTextStandsThreeToOneAgainstThePictureUnderIt)
{
    for (const TextOnPicture& t : Texts()) {
        SCOPED_TRACE(std::string(t.page) + " on " + t.picture);
        Picture p = Load(t.picture);
        ASSERT_FALSE(p.pixels.empty());
        ASSERT_LE(t.where.x + t.where.w, p.width);
        ASSERT_LE(t.where.y + t.where.h, p.height);
        for (u16 colour : t.colours) {
            double least = 100;
            u16 worst = 0;
            int atX = -1, atY = -1;
            for (int y = t.where.y; y < t.where.y + t.where.h; ++y)
                for (int x = t.where.x; x < t.where.x + t.where.w; ++x) {
                    u16 c = p.pixels[static_cast<size_t>(y) * p.width + x];
                    if (c == Key || Inside(t.spared, x, y))
                        continue;
                    double ratio = drawncheck::Contrast(c, colour);
                    if (ratio < least) {
                        least = ratio;
                        worst = c;
                        atX = x;
                        atY = y;
                    }
                }
            EXPECT_GE(least, 3.0) << std::hex << "text 0x" << colour << " on 0x" << worst << std::dec << " at "
                                  << atX << "," << atY;
        }
    }
}
