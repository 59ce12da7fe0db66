// What LOCAL, UPDATE and RESET say follows the installed text language; the texts the
// console has only in English stay English in Chinese too.
#include <gtest/gtest.h>

#include "link/text_language.h"
#include "maintenance/maintenance_texts.h"

namespace veldar {
namespace {

// Several messages keep the same English text in both languages, while the others are translated.
// The version labels always put a dot between the two digits, so "11" becomes 1.1 and "14" becomes
// 1.4.
TEST(MaintenanceTexts, FollowTheInstalledLanguage) {
    using M = MaintenanceMessage;
    struct Case {
        M message;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {M::UpdateBusy, "Updateing.......", "Updateing......."},
        {M::ResetBusy, "Reseting device.......", "Reseting device......."},
        {M::LocalVersionFailed, "Get version error.", "读取版本失败."},
        {M::RemoteVersionFailed, "Get version error.", "获得版本失败."},
        {M::AskToContinue, "If do you continue to update the device？", "是否要继续升级？"},
        {M::UpdateSucceeded, "Update successfully.", "Update successfully."},
        {M::TransferFailed, "update fail", "update fail"},
        {M::ResetSucceeded, "Reset successfully.", "Reset successfully."},
        {M::PageFailed, "Update fail.", "Update fail."},
        {M::AlreadyNewest, "Software is the newst.", "软件已是最新版本."},
        {M::AddressNotSet, "The update address is not set.", "未设置升级地址."},
    };
    // Every later comparison depends on the installed language, so failing to install it stops the
    // test.
    ASSERT_TRUE(InstallTextLanguage(Language::Chinese));
    for (const Case& c : cases)
        EXPECT_EQ(MaintenanceText(c.message), QString::fromUtf8(c.chinese)) << c.english;
    EXPECT_EQ(LocalVersionLabel("11"), QString::fromUtf8("本地升级版本：1.1"));
    EXPECT_EQ(RemoteVersionLabel("14"), QString::fromUtf8("最新升级版本：1.4"));

    // English is installed second, so the test ends with the English texts in place.
    ASSERT_TRUE(InstallTextLanguage(Language::English));
    for (const Case& c : cases) EXPECT_EQ(MaintenanceText(c.message), QString::fromUtf8(c.english));
    EXPECT_EQ(LocalVersionLabel("11"), QString::fromUtf8("Local version：1.1"));
    EXPECT_EQ(RemoteVersionLabel("14"), QString::fromUtf8("Remote version：1.4"));
}

}  // namespace
}  // namespace veldar
