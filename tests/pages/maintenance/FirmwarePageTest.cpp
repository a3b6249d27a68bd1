// The firmware and certificate page against the simulated access point.
#include "PageFixture.h"
#include "TFM_Firmware.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

const std::string P = "1.3.6.1.4.1.48213.10.37.37.";
const std::string kVersion = P + "5.1.1";
const std::string kCommand = P + "4.3.2.3";
const std::string kUpgrade = P + "4.3.2.4";
const std::string kRestart = P + "4.2.1";
const std::string kFactory = P + "4.2.2";

class FirmwarePage : public PageFixture<TFM_Firmware>
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void upload(const char *editName, const QString &path, const char *button)
    {
        boxes.clear();
        waits.shown.clear();
        edit(editName)->setText(path);
        click(button);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FirmwarePage, FirmwareIsFetchedInstalledAndTheDeviceRestarted)
{
    ASSERT_NO_FATAL_FAILURE(startDevice());
    openPage();
    EXPECT_EQ(page->windowTitle(), "Tools \\ Firmware and SSL Certification Upload");
    expectFitsScreen();
    QByteArray image = "QRT5150-FW 1.3.0\n";
    for (int i = 0; i < 100 * 1024; ++i)
        image += char(QRandomGenerator::global()->bounded(256));
    upload("Ed_UpgFile", file("new.bin", image), "Bt_OK");
    ASSERT_TRUE(waitFor([&] { return boxes.count() > 0; }, 30000)) << status().toStdString();
    EXPECT_EQ(boxes.lastText(), "Update firmware success!");
    EXPECT_EQ(boxes.calls().last().caption, "Warning");
    ASSERT_EQ(waits.shown.size(), 3);
    EXPECT_EQ(waits.shown[0].label3, "Loading firmware file...");
    EXPECT_EQ(waits.shown[0].seconds, 5);
    EXPECT_EQ(waits.shown[1].label3, "Updating firmware file...");
    EXPECT_EQ(waits.shown[1].seconds, 70);
    EXPECT_EQ(waits.shown[2].label3, "Device is restarting...");
    EXPECT_EQ(waits.shown[2].seconds, 40);
    for (const ShownWait &w : waits.shown)
        EXPECT_TRUE(w.readable) << w.label3.toStdString();
    EXPECT_EQ(text(kVersion), "1.3.0");
    EXPECT_EQ(setsOf(kRestart), 1);
    EXPECT_EQ(count("set " + kFactory), 0); // never a factory reset
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(edit("Ed_UpgFile")->text(), dir.path() + "/new.bin");
}

// The device refuses an image older than the running one at once: the update
// wait ends there and a box says why.
TEST_F(FirmwarePage, OverdueFirmwareIsRefusedAtOnceAndNothingRestarts)
{
    VrSetTimeScale(0.05); // a wait sat out to its end stands out from one cut short
    ASSERT_NO_FATAL_FAILURE(startDevice());
    openPage();
    upload("Ed_UpgFile", file("old.bin", "QRT5150-FW 1.0.0\n"), "Bt_OK");
    ASSERT_TRUE(waitFor([&] { return boxes.count() > 0; }, 30000));
    EXPECT_EQ(boxes.lastText(), "(SNMP) Cannot download the overdue firmware!");
    EXPECT_EQ(boxes.calls().last().caption, "Warning");
    // The refusal may come before the update wait is up; it is not sat out.
    for (const ShownWait &w : waits.shown) {
        if (w.label3 == "Updating firmware file...") {
            EXPECT_GT(w.secondsLeft, 30);
        }
    }
    EXPECT_EQ(status(), "(SNMP) Cannot download the overdue firmware!");
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(count("set " + kRestart), 0);
    EXPECT_EQ(text(kVersion), "1.2.0");
}

TEST_F(FirmwarePage, CertificateComesBeforeItsKey)
{
    ASSERT_NO_FATAL_FAILURE(startDevice());
    openPage();
    EXPECT_FALSE(edit("EDT_Key")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("Bt_KUpload")->isEnabled());
    upload("EDT_Certificate", file("ap.pem", "-----BEGIN CERTIFICATE-----\n"), "Bt_CUpload");
    ASSERT_TRUE(waitFor([&] { return boxes.count() > 0; }));
    EXPECT_EQ(boxes.lastText(), "Update SSL success!");
    EXPECT_TRUE(edit("EDT_Certificate")->text().isEmpty());
    EXPECT_TRUE(edit("EDT_Key")->isEnabled());
    EXPECT_EQ(waits.shown.value(0).label3, "Loading pem file...");

    upload("EDT_Key", file("ap.key.pem", "-----BEGIN PRIVATE KEY-----\n"), "Bt_KUpload");
    ASSERT_TRUE(waitFor([&] { return boxes.count() > 0; }));
    EXPECT_EQ(boxes.lastText(), "Update KEY success!");
    EXPECT_FALSE(edit("EDT_Key")->isEnabled());
    EXPECT_EQ(setsOf(kUpgrade), 2);
    EXPECT_EQ(count("set " + kRestart), 0);
}

TEST_F(FirmwarePage, FilesThatCannotBeSentAreRefusedBeforeAnythingIsSent)
{
    ASSERT_NO_FATAL_FAILURE(startDevice());
    openPage();
    QDir(dir.path()).mkpath("folder.bin");
    struct Case {
        const char *edit, *button;
        QString path;
        const char *message;
    };
    const Case cases[] = {
        {"Ed_UpgFile", "Bt_OK", "", "Please put in the firmware file & path."},
        {"Ed_UpgFile", "Bt_OK", dir.path() + "/", "Please put in the firmware file & path."},
        {"Ed_UpgFile", "Bt_OK", file("UPPER.BIN", "QRT5150-FW 2.0.0\n"), "Please put in valid firmware file & path."},
        {"Ed_UpgFile", "Bt_OK", dir.path() + "/absent.bin", "Please put in valid firmware file & path."},
        {"Ed_UpgFile", "Bt_OK", file("empty.bin", ""), "Please put in valid firmware file & path."},
        {"Ed_UpgFile", "Bt_OK", dir.path() + "/folder.bin", "Please put in valid firmware file & path."},
        {"EDT_Certificate", "Bt_CUpload", "", "Empty file is not accepted!"},
        {"EDT_Certificate", "Bt_CUpload", file("cert.PEM", "x"), "File format error! Please try again."},
        {"EDT_Certificate", "Bt_CUpload", dir.path() + "/absent.der", "Please put in valid pem file & path."},
    };
    for (const Case &c : cases) {
        upload(c.edit, c.path, c.button);
        ASSERT_EQ(boxes.count(), 1) << c.path.toStdString();
        EXPECT_EQ(boxes.lastText(), c.message) << c.path.toStdString();
        EXPECT_EQ(boxes.calls().last().caption, "Warning");
    }
    EXPECT_TRUE(waits.shown.isEmpty());
    EXPECT_EQ(count("set " + kCommand) + count("set " + kUpgrade), 0);
}
