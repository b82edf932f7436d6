// The path label.
#include "forms/widgets/DirLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(TDirLabel, ShortensInTheMiddleAndKeepsTheWholePath)
{
    // The width is half of what the path measures in the label's own font, so the full text can't
    // fit whatever font is in use.
    TDirLabel label;
    const QString path = "/home/someone/Music/a rather long folder name/and another one/track 01.mp3";
    label.setPath(path);
    label.resize(label.fontMetrics().horizontalAdvance(path) / 2, 20);
    const QString shown = label.shownText();
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(path.startsWith(shown.left(3)));
    EXPECT_TRUE(path.endsWith(shown.right(3)));
    EXPECT_EQ(label.toolTip(), path);
    EXPECT_EQ(label.path(), path);
    EXPECT_LT(label.minimumSizeHint().width(), label.width()) << "a long path doesn't widen the window";

    // Growing past the measured width must bring the whole path back, so the shortened text can't
    // replace the stored one.
    label.resize(label.fontMetrics().horizontalAdvance(path) + 20, 20);
    EXPECT_EQ(label.shownText(), path);
}

} // namespace
