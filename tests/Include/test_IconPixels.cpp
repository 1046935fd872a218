// Tests of CIconPixels and AddIconResources: which icon resources are read,
// that an icon made from the pixels draws as LoadImage's icon of the resource
// does, and that an image list filled in one addition draws as one filled by
// ImageList_AddIcon.
#include "native/gtest.h"

#include "CallListRes.h"
#include "IconPixels.h"
#include "PlayerRes.h"
#include "resource.h"

#include "framework/WinApp.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

namespace {

CAnsweringApp theApp;

const UINT kCellIcons[] = {IDI_CELL_PLAIN,        IDI_CELL_IMPORTANT,       IDI_CELL_BOOKMARK,
                           IDI_CELL_ARCHIVED_ISO, IDI_CELL_ARCHIVED_FOLDER, IDI_CELL_ARCHIVED_ZIP,
                           IDI_CELL_ENCRYPTED};
const int kCellCount = static_cast<int>(sizeof kCellIcons / sizeof kCellIcons[0]);

HINSTANCE Resources() {
    return AfxGetResourceHandle();
}

TEST(IconPixels, ReadsOnlyAGroupOfOneUncompressedImageOfTheSizeAsked) {
    const struct {
        UINT nId;
        int cx, cy;
        bool bRead;
        int nWidth, nHeight;
        bool bAlpha;
    } cases[] = {
        {IDI_CELL_IMPORTANT, 0, 0, true, 16, 16, true}, // 32 bits with alpha
        {IDI_CELL_IMPORTANT, 16, 16, true, 16, 16, true},
        {IDI_CELL_PLAIN, 16, 16, true, 16, 16, false}, // 32 bits, alpha all 0
        {IDI_PLAYER_PLAY, 0, 0, true, 32, 32, false},  // 24 bits
        {IDI_PLAYER_PLAY, 16, 16, false, 0, 0, false}, // LoadImage would scale it
        {IDI_CELL_IMPORTANT, 16, 24, false, 0, 0, false},
        {IDR_MAINFRAME, 16, 16, false, 0, 0, false}, // four images to choose from
        {31999, 0, 0, false, 0, 0, false},           // none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nId << " at " << c.cx << "x" << c.cy);
        CIconPixels icon;
        ASSERT_EQ(icon.Read(Resources(), c.nId, c.cx, c.cy), c.bRead);
        if (!c.bRead)
            continue;
        EXPECT_EQ(icon.Width(), c.nWidth);
        EXPECT_EQ(icon.Height(), c.nHeight);
        EXPECT_EQ(icon.HasAlpha(), c.bAlpha);
        EXPECT_EQ(icon.Pixels().size(), static_cast<size_t>(c.nWidth) * c.nHeight);
    }
}

// Drawn over white, black and a colour, with and without an alpha channel.
TEST(IconPixels, IconDrawsAsTheLoadedIconOfTheResource) {
    for (UINT nId : {static_cast<UINT>(IDI_CELL_IMPORTANT), static_cast<UINT>(IDI_CELL_ENCRYPTED),
                     static_cast<UINT>(IDI_CALLLIST_PLAY), static_cast<UINT>(IDI_PLAYER_PLAY)}) {
        CIconPixels pixels;
        ASSERT_TRUE(pixels.Read(Resources(), nId));
        HICON hMade = pixels.CreateIcon();
        HICON hLoaded = static_cast<HICON>(
            ::LoadImageA(Resources(), MAKEINTRESOURCEA(nId), IMAGE_ICON, 0, 0, 0));
        ASSERT_NE(hMade, nullptr);
        ASSERT_NE(hLoaded, nullptr);
        const int w = pixels.Width(), h = pixels.Height();
        for (COLORREF crBack : {RGB(255, 255, 255), RGB(0, 0, 0), RGB(51, 153, 255)}) {
            SCOPED_TRACE(::testing::Message() << nId << " over " << std::hex << crBack);
            CCanvas made(w, h, crBack), loaded(w, h, crBack);
            ::DrawIconEx(made.dc.m_hDC, 0, 0, hMade, 0, 0, 0, nullptr, DI_NORMAL);
            ::DrawIconEx(loaded.dc.m_hDC, 0, 0, hLoaded, 0, 0, 0, nullptr, DI_NORMAL);
            EXPECT_EQ(CountDifferentPixels(made, loaded), 0);
            // Something of the icon was drawn at all.
            EXPECT_NE(made.Count(crBack, CRect(0, 0, w, h)), w * h);
        }
        ::DestroyIcon(hMade);
        ::DestroyIcon(hLoaded);
    }
}

// The call list draws its cell images over its white background, plain and
// selected.
TEST(IconPixels, ImageListOfOneAdditionDrawsAsOneOfIconsAddedOneByOne) {
    HIMAGELIST hOneByOne = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 3);
    HIMAGELIST hAtOnce = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 3);
    ASSERT_NE(hOneByOne, nullptr);
    ASSERT_NE(hAtOnce, nullptr);
    for (UINT nId : kCellIcons) {
        HICON hIcon = static_cast<HICON>(
            ::LoadImageA(Resources(), MAKEINTRESOURCEA(nId), IMAGE_ICON, 16, 16, 0));
        ASSERT_NE(hIcon, nullptr);
        ImageList_AddIcon(hOneByOne, hIcon);
        ::DestroyIcon(hIcon);
    }
    ASSERT_TRUE(AddIconResources(hAtOnce, Resources(), kCellIcons, kCellCount));
    ASSERT_EQ(ImageList_GetImageCount(hAtOnce), kCellCount);
    for (UINT nStyle : {static_cast<UINT>(ILD_NORMAL), static_cast<UINT>(ILD_SELECTED)}) {
        for (int i = 0; i < kCellCount; ++i) {
            SCOPED_TRACE(::testing::Message() << "style " << nStyle << " image " << i);
            CCanvas oneByOne(16, 16), atOnce(16, 16);
            ASSERT_TRUE(ImageList_Draw(hOneByOne, i, oneByOne.dc.m_hDC, 0, 0, nStyle));
            ASSERT_TRUE(ImageList_Draw(hAtOnce, i, atOnce.dc.m_hDC, 0, 0, nStyle));
            EXPECT_EQ(atOnce.Pixels(), oneByOne.Pixels());
        }
    }
    // Only the mask draws in ILD_MASK: it is the icons' own.
    for (int i = 0; i < kCellCount; ++i) {
        CCanvas oneByOne(16, 16), atOnce(16, 16);
        ImageList_Draw(hOneByOne, i, oneByOne.dc.m_hDC, 0, 0, ILD_MASK);
        ImageList_Draw(hAtOnce, i, atOnce.dc.m_hDC, 0, 0, ILD_MASK);
        EXPECT_EQ(atOnce.Pixels(), oneByOne.Pixels()) << "mask of image " << i;
    }
    ImageList_Destroy(hOneByOne);
    ImageList_Destroy(hAtOnce);
}

TEST(IconPixels, ImageListGetsNothingWhenOneIconCannotBeRead) {
    HIMAGELIST hImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 3);
    ASSERT_NE(hImages, nullptr);
    const UINT nIds[] = {IDI_CELL_PLAIN, IDR_MAINFRAME, IDI_CELL_BOOKMARK};
    EXPECT_FALSE(AddIconResources(hImages, Resources(), nIds, 3));
    EXPECT_EQ(ImageList_GetImageCount(hImages), 0);
    // Images of another size than the list's are not read either.
    const UINT nLarge[] = {IDI_PLAYER_PLAY};
    EXPECT_FALSE(AddIconResources(hImages, Resources(), nLarge, 1));
    EXPECT_EQ(ImageList_GetImageCount(hImages), 0);
    ImageList_Destroy(hImages);
}

} // namespace
