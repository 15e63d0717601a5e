// The recorder page per sample and at the upload: fields, live position, login at the loopback service, FTP copy.
#include "forms/mainwindowform.h"
#include "platform/clock.h"
#include "platform/debugoutput.h"
#include "recorder/flightphasetracker.h"
#include "recorder/tab_flightrecorder.h"
#include "settings/serveraddresses.h"
#include "tests/app/scopedappfolders.h"
#include "tests/generation/fakewindowhost.h"
#include "tests/generation/recordingprompter.h"
#include "tests/recorder/ftpserverprocess.h"
#include "tools/wx-server/wxserver.h"

#include <QHostAddress>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <ctime>

namespace {

// 2026-12-07 06:05:09 UTC.
constexpr qint64 kOffBlock = 1796623509;
const QString kHash = QStringLiteral("9fK+q2x=");
const QString kFile = QStringLiteral("flight_42_AVN101_20261207143005.xml");
const QByteArray kFileServer = "Login=success\nUserID=42\nFTPServer=127.0.0.1\nFTPUser=pilot\nFTPPass=";

ServerAddresses WithRecorderUrl(const QString& url)
{
    ServerAddresses addresses = ServerAddresses::BuiltIn();
    addresses.recorderUrl = url;
    return addresses;
}

class RecorderTabTest : public ::testing::Test
{
protected:
    RecorderTabTest()
    {
        EXPECT_TRUE(listening);
        ui.setupUi(&window);
        ui.tab_recorder->SetUi(&host);
        CSettings::SetAerovaneUserId(QStringLiteral("42"));
        CSettings::SetAerovaneRecorderHash(kHash);
        aviation::structs::CAircraft parked;
        parked.SetLatitude(50.03333);
        parked.SetLongitude(8.570556);
        parked.altitude = 364;
        parked.heading.direction = 250.0;
        parked.onGround = parked.doorOpen = true;
        tracker.Update(parked);
    }

    void SetLoginReply(const QByteArray& reply)
    {
        QFile file(serverDir.filePath(QStringLiteral("recorder-login.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reply);
    }

    QByteArray WriteFlightFile()
    {
        const QByteArray contents
            = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Flight>\n    <FlightData/>\n</Flight>\n";
        QDir().mkpath(CSettings::GetFlightsFolder());
        QFile file(QDir(CSettings::GetFlightsFolder()).filePath(kFile));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) > 0);
        return contents;
    }

    ScopedAppFolders folders;
    platform::ScopedClock clock{kOffBlock};
    RecordingPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QTemporaryDir serverDir;
    tools::WxServer server{serverDir.path()};
    bool listening = server.Listen();
    ScopedServerAddresses scopedAddresses{WithRecorderUrl(server.BaseUrl())};
    FakeWindowHost host;
    CMainWindowForm window;
    Ui::Aerovane_ProClass& ui = window.ui;
    FlightPhaseTracker tracker;
};

} // namespace

TEST_F(RecorderTabTest, FieldsShowUtcTimesOfDayAndThePhaseOnlyWhileThePageIsShown)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    aviation::structs::CAircraft rolling = tracker.GetAircraft();
    rolling.doorOpen = false;
    rolling.groundSpeed = 2;
    tracker.Update(rolling);
    ui.lineEdit_FlightStatus->setText(QStringLiteral("-"));
    ui.tab_recorder->Update(tracker);
    EXPECT_EQ(ui.lineEdit_FlightStatus->text(), "-");

    window.show();
    ui.tabWidgetMain->setCurrentWidget(ui.tab_recorder);
    ui.tab_recorder->Update(tracker);
    qputenv("TZ", zone);
    tzset();
    const QStringList shown
        = {ui.lineEdit_OffBlockTime->text(), ui.lineEdit_TakeOffTime->text(), ui.lineEdit_LandingTime->text(),
           ui.lineEdit_OnBlockTime->text(),  ui.lineEdit_FlighTime->text(),   ui.lineEdit_FlightStatus->text()};
    EXPECT_EQ(shown, QStringList({"06:05:09", "", "", "", "00:00:00", "Taxi"}));
}

TEST_F(RecorderTabTest, LivePositionPostsEveryValueEncodedAtMostEveryThirtySecondsAndLogsFailuresAfterATimeOut)
{
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl("  " + server.BaseUrl() + "/live.php \n");
    CSettings::SetUserId(QStringLiteral("ABC"));
    CSettings::SetUserEmail(QStringLiteral("Joe"));
    aviation::structs::CAircraftDetail detail;
    detail.name = L"B738";
    detail.Registration = L"D-ABCD";
    tracker.SetAircraftDetail(detail);
    ui.tab_recorder->Update(tracker);
    clock.AdvanceMs(30000);
    ui.tab_recorder->Update(tracker);
    ASSERT_EQ(server.Posts().size(), 1);
    EXPECT_EQ(server.Posts()[0].target, "/live.php");
    EXPECT_EQ(server.Posts()[0].body,
              "user_id=ABC&user_name=Joe&aircraftName=B738&aircraftReg=D-ABCD&lat=50.0333&lon=8.57056&alt=364&"
              "height=0&hdg=250&tas=0&gs=0&vs=0&landinglights=0&dooropen=1&=");

    detail.name = L"A&B+C";
    tracker.SetAircraftDetail(detail);
    CSettings::SetUserEmail(QStringLiteral("jo=e 100% ü"));
    clock.AdvanceMs(1000);
    ui.tab_recorder->Update(tracker);
    ASSERT_EQ(server.Posts().size(), 2);
    const QUrlQuery form(QString::fromLatin1(server.Posts()[1].body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("aircraftName"), QUrl::FullyDecoded), "A&B+C");
    EXPECT_EQ(form.queryItemValue(QStringLiteral("user_name"), QUrl::FullyDecoded), "jo=e 100% ü");

    // Off, or an address of 5 characters: nothing is tried at all.
    {
        platform::ScopedDebugCapture debug;
        for (const auto& [enabled, url] : {std::pair{true, " a.b/c "}, {false, "http://127.0.0.1:9/live.php"}}) {
            CSettings::SetIsFlight2PhpFile(enabled);
            CSettings::SetFlight2PhpFileUrl(QString::fromLatin1(url));
            clock.AdvanceMs(31000);
            ui.tab_recorder->Update(tracker);
        }
        EXPECT_EQ(server.Posts().size(), 2);
        EXPECT_TRUE(debug.Lines().empty());
    }

    // A failure is logged after the time-out, without the address's password, and counts as sent.
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl(QStringLiteral("http://joe:secret@127.0.0.1:%1/live.php").arg(server.Port()));
    ui.tab_recorder->SetLivePositionTimeoutMs(500);
    const std::string expected = "request of " + server.BaseUrl().toStdString() + "/live.php failed: ";
    for (const auto failure : {tools::WxServer::Failure::Stall, tools::WxServer::Failure::NotFound}) {
        server.SetFailure(QStringLiteral("/live.php"), failure);
        platform::ScopedDebugCapture debug;
        clock.AdvanceMs(31000);
        ui.tab_recorder->Update(tracker);
        clock.AdvanceMs(30000);
        ui.tab_recorder->Update(tracker);
        ASSERT_EQ(debug.Lines().size(), 1u);
        EXPECT_EQ(debug.Lines()[0].rfind(expected, 0), 0u) << debug.Lines()[0];
        EXPECT_FALSE(debug.Contains("secret"));
    }
}

TEST_F(RecorderTabTest, LoginOutcomeDecidesWhetherTheUserIsAskedAndOnlyYesReachesTheFileServer)
{
    WriteFlightFile();
    QTcpServer fileServer;
    ASSERT_TRUE(fileServer.listen(QHostAddress::LocalHost));
    ui.tab_recorder->SetFtpPort(fileServer.serverPort());
    const QString question = QStringLiteral("Copy file to server?");
    const QByteArray ftp = kFileServer + "x";
    using Failure = tools::WxServer::Failure;
    const struct
    {
        const char* userId;
        const char* hash;
        const char* file; // empty: kFile
        QByteArray reply;
        Failure failure;
        bool yes;
        QStringList boxes; // the texts they contain, in order
    } cases[] = {
        {"0", "9fKq", "", ftp, Failure::None, true, {}},
        {"4x", "9fKq", "", ftp, Failure::None, true, {}},
        {"42", "x", "", ftp, Failure::None, true, {}},
        {"42", "9fKq", "../aerovane_pro.ini", ftp, Failure::None, true, {}},
        {"42", "9fKq", "", "UserID=42\nLogin=failed\nFTPPass=a=b\n", Failure::None, true, {"Login failed..."}},
        {"42", "9fKq", "", "Login=success\nFTPPass=a=b\n", Failure::None, true, {"Wrong Format"}},
        {"42", "9fKq", "", ftp, Failure::NotFound, true, {"Not Found", question}},
        {"42", "9fKq", "", QByteArray(1024 * 1024 + 1, 'x'), Failure::None, true, {"than 1048576 bytes", question}},
        {"42", "9fKq", "", "Login=success\nUserID=42\n", Failure::None, true, {question}},
        {"42", "9fKq", "", ftp, Failure::None, false, {question}},
    };
    int connects = 0;
    for (const auto& c : cases) {
        CSettings::SetAerovaneUserId(QString::fromLatin1(c.userId));
        CSettings::SetAerovaneRecorderHash(QString::fromLatin1(c.hash));
        SetLoginReply(c.reply);
        server.SetFailure(QStringLiteral("/index.php"), c.failure);
        prompter.asked.clear();
        const PromptAnswer answer = c.yes ? PromptAnswer::Yes : PromptAnswer::No;
        prompter.answers = {answer, answer};
        platform::ScopedDebugCapture debug;
        ui.tab_recorder->UploadFlight(*c.file ? QString::fromLatin1(c.file) : kFile);

        ASSERT_EQ(prompter.asked.size(), static_cast<std::size_t>(c.boxes.size())) << c.reply.left(40).data();
        for (int i = 0; i < c.boxes.size(); ++i) {
            const PromptRequest& box = prompter.asked[static_cast<std::size_t>(i)];
            EXPECT_TRUE(box.text.contains(c.boxes[i])) << box.text.toStdString();
            EXPECT_EQ(box.title, "Aerovane - Recorder");
            EXPECT_EQ(box.kind, box.text == question ? PromptKind::Question : PromptKind::Warning);
        }
        connects += c.yes && !c.boxes.isEmpty() && c.boxes.last() == question ? 1 : 0;
        EXPECT_FALSE(debug.Contains(c.hash));
    }
    // Only the ones with a valid id, hash and name asked the service; none reached the file server.
    ASSERT_EQ(server.Posts().size(), 6);
    EXPECT_EQ(server.Posts()[0].body, "userid=42&recorderhash=9fKq&");
    EXPECT_FALSE(fileServer.waitForNewConnection(100));
    EXPECT_EQ(host.CallsStartingWith("OnDebugString(Recorder - Connect to file server,0)").size(), connects);
    EXPECT_EQ(host.CallsStartingWith("OnDebugString((Recorder) - Not uploaded").size(), 1);
}

TEST_F(RecorderTabTest, AcceptedUploadCopiesTheFileByteForByteAndLogsTheOutcomeWithoutPasswords)
{
    FtpServerProcess ftp;
    QString whyNot;
    if (!ftp.Start(whyNot))
        GTEST_SKIP() << whyNot.toStdString();
    ui.tab_recorder->SetFtpPort(ftp.Port());
    const QByteArray contents = WriteFlightFile();
    platform::ScopedDebugCapture debug;
    for (const char* password : {"s3cret", "wrong-s3cret"}) {
        SetLoginReply(kFileServer + password);
        prompter.answers = {PromptAnswer::Yes};
        // The progress dialog's cancel button, pressed while the question is open, changes nothing.
        prompter.whileOpen = [this] {
            auto* progress = ui.tab_recorder->findChild<QProgressDialog*>();
            progress->findChild<QPushButton*>()->click();
            EXPECT_FALSE(progress->wasCanceled());
        };
        ui.tab_recorder->UploadFlight(kFile);
    }
    prompter.answers = {PromptAnswer::Yes};
    ui.tab_recorder->UploadFlight(QStringLiteral("flight_0_AVN101_20261207150000.xml"));

    QFile stored(ftp.FilePath(kFile));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), contents);
    const QStringList log = host.CallsStartingWith(QStringLiteral("OnDebugString("));
    ASSERT_EQ(log.size(), 9);
    EXPECT_EQ(log.mid(0, 3),
              QStringList({"OnDebugString(Recorder - Connect to file server,0)", "OnDebugString((Recorder - LogIn,0)",
                           "OnDebugString((Recorder) - Flight " + kFile + " copied to the file server,0)"}));
    EXPECT_TRUE(
        log[5].startsWith("OnDebugString((Recorder) - Copying flight " + kFile + " to the file server failed: "));
    EXPECT_EQ(log[8], "OnDebugString((Recorder - Can not open File flight_0_AVN101_20261207150000.xml,0)");
    for (const QString& secret : {QStringLiteral("s3cret"), kHash}) {
        EXPECT_FALSE(host.calls.join('\n').contains(secret));
        EXPECT_FALSE(debug.Contains(secret.toStdString()));
    }
}

// The recorder page as the window holds it, and outside a window, where it has no form to reach.
TEST(RecorderTabFields, ClearingEmptiesTimesAndStatusAndStopsRecording)
{
    CMainWindowForm window;
    Ui::Aerovane_ProClass& ui = window.ui;
    ui.setupUi(&window);
    ui.tab_recorder->SetUi(nullptr);
    ui.tab_recorder->SetRecording(true);
    const QList<QLineEdit*> fields = {ui.lineEdit_OffBlockTime, ui.lineEdit_OnBlockTime, ui.lineEdit_TakeOffTime,
                                      ui.lineEdit_LandingTime,  ui.lineEdit_FlighTime,   ui.lineEdit_FlightStatus};
    for (QLineEdit* field : fields)
        field->setText("14:05");
    ui.tab_recorder->ClearFields();
    EXPECT_FALSE(ui.tab_recorder->IsRecording());
    for (const QLineEdit* field : fields)
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();

    CTab_Flightrecorder outside;
    outside.SetUi(nullptr);
    outside.SetRecording(true);
    outside.ClearFields();
    EXPECT_FALSE(outside.IsRecording());
}
