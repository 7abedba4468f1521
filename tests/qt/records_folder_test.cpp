// Where the Qt backend keeps the records file when XDG_DATA_HOME is unusable.
#include <platform/qt/qt_testing.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Sets the variables for the test's length; an empty value unsets one.
struct Environment {
    std::vector<std::pair<const char*, QByteArray>> saved;
    Environment(std::initializer_list<std::pair<const char*, QString>> values) {
        for (const auto& [name, value] : values) {
            saved.emplace_back(name, qgetenv(name));
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
};

// A relative XDG_DATA_HOME is not to be used: the records would follow the working
// directory. Such a value, like an unset or empty one, means ~/.local/share.
TEST(RecordsFolder, RelativeOrMissingXdgDataHomeFallsBackToTheHomeFolder) {
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(home.isValid() && elsewhere.isValid());
    QString expected = home.path() + "/.local/share/kelmora-typing/myscore.ini";
    QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const char* value : {"data", "./data", "../data", "~/data", ""}) {
        Environment env({{"HOME", home.path()}, {"XDG_DATA_HOME", QString(value)}});
        EXPECT_EQ(qtRecordsPath("myscore.ini").toStdString(), expected.toStdString())
            << '"' << value << '"';
    }
    // An absolute one is taken as it stands.
    Environment env({{"HOME", home.path()}, {"XDG_DATA_HOME", elsewhere.path() + "/data"}});
    EXPECT_EQ(qtRecordsPath("myscore.ini").toStdString(),
              (elsewhere.path() + "/data/kelmora-typing/myscore.ini").toStdString());
    QDir::setCurrent(before);
}

} // namespace
