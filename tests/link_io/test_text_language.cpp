// One process-wide text language: the link's texts follow whatever InstallTextLanguage put in
// place, and installing the same language twice does not stack translators.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>

#include "link/device_link.h"
#include "link/text_language.h"

namespace veldar {
namespace {

// Counts LanguageChange events so the test can tell whether an install actually relabeled
// anything.
class LanguageChanges : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) ++count;
        // Returning false lets each event continue to its receiver, so the filter only observes.
        return false;
    }
};

TEST(TextLanguage, LinkTextsFollowTheInstalledLanguage) {
    LanguageChanges changes;
    // Installed on the application object, which receives the LanguageChange that a translator
    // install sends.
    QCoreApplication::instance()->installEventFilter(&changes);

    ASSERT_TRUE(InstallTextLanguage(Language::Chinese));
    EXPECT_EQ(InstalledTextLanguage(), Language::Chinese);
    EXPECT_EQ(CannotConnectText(), QString::fromUtf8("连接失败."));
    EXPECT_EQ(StatusText(LinkStatus::Online), QString::fromUtf8("在线"));
    EXPECT_EQ(StatusText(LinkStatus::Silent), QString::fromUtf8("离线"));
    EXPECT_EQ(ConnectButtonText(true), QString::fromUtf8("断开"));
    EXPECT_EQ(ConnectButtonText(false), QString::fromUtf8("连接"));
    // The version string "13" is shown with a dot between its digits, as 1.3.
    EXPECT_EQ(VersionText("13"), QString::fromUtf8("当前版本：1.3"));
    const int afterFirst = changes.count;
    EXPECT_GT(afterFirst, 0);
    // Installing the language that is already in place must send no new LanguageChange.
    ASSERT_TRUE(InstallTextLanguage(Language::Chinese));
    EXPECT_EQ(changes.count, afterFirst) << "the same language again relabels nothing";

    ASSERT_TRUE(InstallTextLanguage(Language::English));
    EXPECT_EQ(InstalledTextLanguage(), Language::English);
    EXPECT_EQ(CannotConnectText(), "CANNOT CONNECT.");
    EXPECT_EQ(StatusText(LinkStatus::Online), "ONLINE");
    EXPECT_EQ(ConnectButtonText(true), "DISCONNECT");
    EXPECT_EQ(VersionText("13"), QString::fromUtf8("Current version：1.3"));
    // Texts that exist only in English stay English in both languages.
    ASSERT_TRUE(InstallTextLanguage(Language::Chinese));
    // kSocketErrorText is a fixed C string, so it stays the same whichever language is installed.
    EXPECT_STREQ(kSocketErrorText, "Winsock error!");
    ASSERT_TRUE(InstallTextLanguage(Language::English));
    // The filter is removed before `changes` goes out of scope, so the application keeps no
    // pointer to a destroyed object.
    QCoreApplication::instance()->removeEventFilter(&changes);
}

}  // namespace
}  // namespace veldar
