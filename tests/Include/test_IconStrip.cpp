// Tests of CIconStrip: each image copied from the strip is, pixel for pixel,
// what the image list itself draws in the same style over the strip's
// background colour, wherever it is drawn.
#include "native/gtest.h"

#include "CallListRes.h"
#include "IconStrip.h"

#include "framework/WinApp.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

namespace {

CAnsweringApp theApp;

const int kSize = 16;
const UINT kIcons[] = {IDI_CELL_PLAIN,        IDI_CELL_IMPORTANT,    IDI_CELL_BOOKMARK,
                       IDI_CELL_ARCHIVED_ISO, IDI_CELL_ARCHIVED_ZIP, IDI_CELL_ENCRYPTED};
// The canvas, larger than an image, which is drawn at an odd place in it.
const int kCanvas = 24;
const int kX = 3, kY = 5;

// With and without a background colour of the list's own, in both styles the
// call list draws, over white and over another colour.
TEST(IconStrip, DrawsEachImageAsTheImageListDoesOverItsBackground) {
    HIMAGELIST images = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 3, 3);
    ASSERT_NE(images, nullptr);
    for (UINT id : kIcons) {
        HICON icon = static_cast<HICON>(
            LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, kSize, kSize, 0));
        ASSERT_NE(icon, nullptr) << id;
        ImageList_AddIcon(images, icon);
        DestroyIcon(icon);
    }
    for (COLORREF listBackground : {CLR_NONE, RGB(255, 255, 255)}) {
        ImageList_SetBkColor(images, listBackground);
        for (UINT style : {static_cast<UINT>(ILD_NORMAL), static_cast<UINT>(ILD_SELECTED)}) {
            for (COLORREF background : {RGB(255, 255, 255), RGB(51, 153, 255)}) {
                CIconStrip strip;
                ASSERT_TRUE(strip.Create(images, style, background));
                ASSERT_EQ(strip.GetCount(), static_cast<int>(sizeof kIcons / sizeof kIcons[0]));
                for (int i = 0; i < strip.GetCount(); ++i) {
                    SCOPED_TRACE(::testing::Message()
                                 << "list background " << listBackground << " style " << style
                                 << " background " << background << " image " << i);
                    CCanvas listDrawn(kCanvas, kCanvas, background);
                    CCanvas stripDrawn(kCanvas, kCanvas, background);
                    ImageList_Draw(images, i, listDrawn.dc.m_hDC, kX, kY, style);
                    strip.Draw(stripDrawn.dc.m_hDC, i, kX, kY);
                    EXPECT_EQ(listDrawn.Pixels(), stripDrawn.Pixels());
                }
                // Outside the strip nothing is drawn.
                CCanvas untouched(kCanvas, kCanvas, RGB(1, 2, 3));
                strip.Draw(untouched.dc.m_hDC, strip.GetCount(), 0, 0);
                strip.Draw(untouched.dc.m_hDC, -1, 0, 0);
                EXPECT_EQ(untouched.Pixels(),
                          std::vector<COLORREF>(kCanvas * kCanvas, RGB(1, 2, 3)));
            }
        }
    }
    CIconStrip none;
    EXPECT_FALSE(none.Create(nullptr, ILD_NORMAL, RGB(255, 255, 255)));
    EXPECT_EQ(none.GetCount(), 0);
    ImageList_Destroy(images);
}

} // namespace
