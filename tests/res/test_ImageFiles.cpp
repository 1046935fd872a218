// test_ImageFiles.cpp: the icon writer of the image generators (app/res/image_files.py)
// keeps each side of an image in one byte of the icon's directory, 0 standing for 256,
// and refuses an image whose size that byte cannot hold.
#include "native/gtest.h"

#include "tests/support/HostTools.h"

#include <string>

namespace {

using HostTools::RunHost;
using HostTools::ShellQuote;
using HostTools::SToolRun;

// Writes an .ico of one opaque picture of argv[2] x argv[3] pixels with the
// generators' writer, imported as a generator imports it, and prints the two
// size bytes of its directory entry, or the writer's refusal.
const char kWriteIcon[] =
    "import sys\n"
    "sys.dont_write_bytecode = True\n"
    "sys.path.insert(0, sys.argv[1])\n"
    "import image_files\n"
    "width, height = int(sys.argv[2]), int(sys.argv[3])\n"
    "picture = [[(0, 0, 0, 255)] * width for _ in range(height)]\n"
    "try:\n"
    "    data = image_files.ico_bytes([image_files.rgba_icon_image(picture)])\n"
    "except ValueError as error:\n"
    "    print('refused:', error)\n"
    "else:\n"
    "    print(data[6], data[7])\n";

SToolRun WriteIcon(int width, int height) {
    return RunHost(std::string(HostTools::kPython) + " -c " + ShellQuote(kWriteIcon) + " " +
                   ShellQuote(ZM_IMAGE_GENERATORS) + " " + std::to_string(width) + " " +
                   std::to_string(height));
}

TEST(ImageFiles, IconDirectoryHoldsEachSideUpTo256) {
    const struct {
        int width, height;
        const char* entry;
    } cases[] = {
        {16, 16, "16 16\n"},     {130, 16, "130 16\n"}, // the player's captions are wide
        {255, 255, "255 255\n"}, {256, 256, "0 0\n"},   {256, 48, "0 48\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        SToolRun run = WriteIcon(c.width, c.height);
        ASSERT_TRUE(run.ok) << run.output;
        EXPECT_EQ(run.output, c.entry);
    }
}

TEST(ImageFiles, IconLargerThan256ASideIsRefused) {
    const struct { int width, height; } cases[] = {{257, 257}, {300, 16}, {16, 300}};
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
        SCOPED_TRACE(size);
        SToolRun run = WriteIcon(c.width, c.height);
        ASSERT_TRUE(run.ok) << run.output;
        EXPECT_EQ(run.output.rfind("refused: ", 0), 0u) << run.output;
        EXPECT_NE(run.output.find(size + " pixels"), std::string::npos) << run.output;
    }
}

} // namespace
