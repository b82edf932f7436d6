// The run's output file on its own: what it leaves when the file goes while it is written.
#include "engine/OutputWriter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(OutputWriter, AnOutputRemovedWhileItIsWrittenIsNotComplete)
{
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> remove;
    };
    const Case cases[] = {
        {"its folder removed", [](const QString& folder) { QDir(folder).removeRecursively(); }},
        {"the file being written removed",
         [](const QString& folder) {
             for (const QString& name : QDir(folder).entryList(QDir::Files))
                 QFile::remove(QDir(folder).filePath(name));
         }},
    };
    const FormatRecord format{};
    const std::uint8_t stream[1000] = {};
    for (const Case& c : cases) {
        for (const OutputForm form : {OutputForm::RiffWave, OutputForm::Raw}) {
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            const QString folder = dir.filePath(QStringLiteral("out"));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/song.mp3");
            OutputWriter output(form, TagTexts{});
            ASSERT_TRUE(output.Create(path));
            ASSERT_TRUE(output.WriteHeader(format, 1000, {}));
            ASSERT_TRUE(output.WriteData(stream, sizeof stream));
            c.remove(folder);
            EXPECT_TRUE(output.WriteData(stream, sizeof stream)) << "an open file still takes bytes";
            EXPECT_TRUE(output.Finish(1000, {}));
            EXPECT_FALSE(output.Close()) << "written to a file that is no longer there";
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

} // namespace
