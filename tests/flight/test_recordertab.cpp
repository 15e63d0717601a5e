// The recorder page for each aircraft sample and at the upload: the fields, the live position post, the login
// at the recorder web service and the copy of a flight file to its file server.
#include "flight/flightphase.h"
#include "flight/flightphasetracker.h"
#include "flight/tab_flightrecorder.h"
#include "forms/mainwindowform.h"
#include "platform/clock.h"
#include "platform/debugoutput.h"
#include "settings/serveraddresses.h"
#include "settings/settings.h"
#include "tests/app/scopedappfolders.h"
#include "tests/flight/ftpserverprocess.h"
#include "tests/generation/fakewindowhost.h"
#include "tests/generation/recordingprompter.h"
#include "tools/wx-server/wxserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

namespace {

// 2026-12-07 06:05:09 UTC.
constexpr qint64 kOffBlock = 1796623509;
const QString kHash = QStringLiteral("9fK+q2x=");
const QString kFtpPassword = QStringLiteral("s3cret");
const QString kFlightFile = QStringLiteral("flight_42_AVN101_20261207143005.xml");

// The process's time zone for the scope of a test.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
        : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

aviation::structs::CAircraft ParkedAtFrankfurt()
{
    aviation::structs::CAircraft sample;
    sample.SetLatitude(50.03333);
    sample.SetLongitude(8.570556);
    sample.altitude = 364;
    sample.heading.direction = 250.0;
    sample.onGround = true;
    sample.doorOpen = true;
    return sample;
}

// The recorder page inside the window's form, handed a fake window; the loopback server stands in for the
// recorder web service and the live position receiver.
class RecorderTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listen());
        ServerAddresses addresses = ServerAddresses::BuiltIn();
        addresses.recorderUrl = server.BaseUrl();
        m_addresses = std::make_unique<ScopedServerAddresses>(addresses);
        ui.setupUi(&window);
        recorder().SetUi(&host);
        CSettings::SetAerovaneUserId(QStringLiteral("42"));
        CSettings::SetAerovaneRecorderHash(kHash);
    }

    CTab_Flightrecorder& recorder() { return *ui.tab_recorder; }

    void SetLoginReply(const QByteArray& reply)
    {
        QFile file(m_serverDir.filePath(QStringLiteral("recorder-login.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reply);
    }

    QByteArray WriteFlightFile()
    {
        QDir().mkpath(CSettings::GetFlightsFolder());
        const QByteArray contents = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Flight>\n    <FlightData>\n"
                                    "        <Callsign>AVN101</Callsign>\n    </FlightData>\n</Flight>\n";
        QFile file(QDir(CSettings::GetFlightsFolder()).filePath(kFlightFile));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return contents;
    }

    ScopedAppFolders folders;
    platform::ScopedClock clock{kOffBlock};
    RecordingPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
    QTemporaryDir m_serverDir;
    tools::WxServer server{m_serverDir.path()};
    FakeWindowHost host;
    CMainWindowForm window;
    Ui::Aerovane_ProClass& ui = window.ui;
    FlightPhaseTracker tracker;

private:
    std::unique_ptr<ScopedServerAddresses> m_addresses;
};

} // namespace

TEST_F(RecorderTabTest, FieldsShowTheUtcTimesOfDayTheFlightTimeAndThePhaseWhileThePageIsShown)
{
    ScopedTimeZone berlin("Europe/Berlin");
    aviation::structs::CAircraft rolling = ParkedAtFrankfurt();
    rolling.doorOpen = false;
    rolling.groundSpeed = 2;
    tracker.Update(rolling);

    ui.lineEdit_FlightStatus->setText(QStringLiteral("-"));
    recorder().Update(tracker);
    EXPECT_EQ(ui.lineEdit_FlightStatus->text(), "-") << "the page is not shown";

    window.show();
    ui.tabWidgetMain->setCurrentWidget(ui.tab_recorder);
    recorder().Update(tracker);
    EXPECT_EQ(ui.lineEdit_OffBlockTime->text(), "06:05:09");
    EXPECT_EQ(ui.lineEdit_TakeOffTime->text(), "");
    EXPECT_EQ(ui.lineEdit_LandingTime->text(), "");
    EXPECT_EQ(ui.lineEdit_OnBlockTime->text(), "");
    EXPECT_EQ(ui.lineEdit_FlighTime->text(), "00:00:00");
    EXPECT_EQ(ui.lineEdit_FlightStatus->text(), "Taxi");
    EXPECT_TRUE(server.Posts().isEmpty()) << "live position is off";
}

TEST_F(RecorderTabTest, LivePositionPostsEveryValueEncodedAtMostEveryThirtySeconds)
{
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl("  " + server.BaseUrl() + "/live.php \n");
    CSettings::SetUserId(QStringLiteral("ABC"));
    CSettings::SetUserEmail(QStringLiteral("Joe"));
    aviation::structs::CAircraftDetail detail;
    detail.name = L"B738";
    detail.Registration = L"D-ABCD";
    tracker.SetAircraftDetail(detail);
    tracker.Update(ParkedAtFrankfurt());

    recorder().Update(tracker);
    ASSERT_EQ(server.Posts().size(), 1);
    EXPECT_EQ(server.Posts()[0].target, "/live.php");
    EXPECT_EQ(server.Posts()[0].body,
              "user_id=ABC&user_name=Joe&aircraftName=B738&aircraftReg=D-ABCD&lat=50.0333&lon=8.57056&alt=364&"
              "height=0&hdg=250&tas=0&gs=0&vs=0&landinglights=0&dooropen=1&=");

    clock.AdvanceMs(30000);
    recorder().Update(tracker);
    EXPECT_EQ(server.Posts().size(), 1) << "30 s after the last one";
    clock.AdvanceMs(1000);
    detail.name = L"A&B+C";
    tracker.SetAircraftDetail(detail);
    CSettings::SetUserEmail(QStringLiteral("jo=e 100% ü"));
    recorder().Update(tracker);
    ASSERT_EQ(server.Posts().size(), 2) << "31 s after the last one";
    const QUrlQuery form(QString::fromLatin1(server.Posts()[1].body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("aircraftName"), QUrl::FullyDecoded), "A&B+C");
    EXPECT_EQ(form.queryItemValue(QStringLiteral("user_name"), QUrl::FullyDecoded), "jo=e 100% ü");
    EXPECT_EQ(form.queryItemValue(QStringLiteral("aircraftReg"), QUrl::FullyDecoded), "D-ABCD");

    platform::ScopedDebugCapture debug;
    for (const auto& [enabled, url] : {std::pair{true, " a.b/c "}, {false, "http://127.0.0.1:9/live.php"}}) {
        CSettings::SetIsFlight2PhpFile(enabled);
        CSettings::SetFlight2PhpFileUrl(QString::fromLatin1(url));
        clock.AdvanceMs(31000);
        recorder().Update(tracker);
    }
    EXPECT_EQ(server.Posts().size(), 2);
    EXPECT_TRUE(debug.Lines().empty());
}

TEST_F(RecorderTabTest, FailedLivePositionGoesToTheDebugOutputWithoutTheAddressPasswordAndCountsAsSent)
{
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl(QStringLiteral("http://joe:secret@127.0.0.1:%1/live.php").arg(server.Port()));
    recorder().SetLivePositionTimeoutMs(500);
    tracker.Update(ParkedAtFrankfurt());
    const std::string expected = "request of " + server.BaseUrl().toStdString() + "/live.php failed: ";

    for (const auto failure : {tools::WxServer::Failure::Stall, tools::WxServer::Failure::NotFound}) {
        server.SetFailure(QStringLiteral("/live.php"), failure);
        platform::ScopedDebugCapture debug;
        QElapsedTimer wait;
        wait.start();
        clock.AdvanceMs(31000);
        recorder().Update(tracker);
        EXPECT_LT(wait.elapsed(), 3000);
        ASSERT_EQ(debug.Lines().size(), 1u);
        EXPECT_EQ(debug.Lines()[0].rfind(expected, 0), 0u) << debug.Lines()[0];
        EXPECT_FALSE(debug.Contains("secret"));

        debug.Clear();
        clock.AdvanceMs(30000);
        recorder().Update(tracker);
        EXPECT_TRUE(debug.Lines().empty()) << "the failed post counts as sent";
    }
}

TEST_F(RecorderTabTest, UploadNeedsANumericUserIdAboveZeroAndAHashOfTwoCharacters)
{
    WriteFlightFile();
    for (const auto& [userId, hash] :
         {std::pair{"0", "9fKq"}, {"-3", "9fKq"}, {"4x", "9fKq"}, {"", "9fKq"}, {"42", "x"}, {"42", ""}}) {
        CSettings::SetAerovaneUserId(QString::fromLatin1(userId));
        CSettings::SetAerovaneRecorderHash(QString::fromLatin1(hash));
        recorder().UploadFlight(kFlightFile);
    }
    CSettings::SetAerovaneUserId(QStringLiteral("42"));
    CSettings::SetAerovaneRecorderHash(kHash);
    for (const char* name : {"../aerovane_pro.ini", "flights/x.xml", ""})
        recorder().UploadFlight(QString::fromLatin1(name));
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(host.CallsStartingWith("OnDebugString((Recorder) - Not uploaded").size(), 3);
}

TEST_F(RecorderTabTest, LoginOutcomeDecidesWhetherTheUserIsAskedAndNothingReachesTheFileServerUnlessYes)
{
    WriteFlightFile();
    QTcpServer fileServer;
    ASSERT_TRUE(fileServer.listen(QHostAddress::LocalHost));
    recorder().SetFtpPort(fileServer.serverPort());
    const QByteArray accepted = "Login=success\nUserID=42\nFTPServer=127.0.0.1\nFTPUser=pilot\nFTPPass=s3cret\n";
    const QString title = QStringLiteral("Aerovane - Recorder");
    const QString question = QStringLiteral("Copy file to server?");
    struct Case
    {
        const char* name;
        QByteArray reply;
        tools::WxServer::Failure failure;
        QStringList texts;
    };
    const Case cases[] = {
        {"refused", "UserID=42\nLogin=failed\nFTPPass=a=b\n", tools::WxServer::Failure::None, {"Login failed..."}},
        {"password with =", "Login=success\nFTPPass=a=b\n", tools::WxServer::Failure::None, {"Wrong Format"}},
        {"no answer", accepted, tools::WxServer::Failure::NotFound, {"Not Found", "Copy file to server?"}},
        {"too long",
         QByteArray(1024 * 1024 + 1, 'x'),
         tools::WxServer::Failure::None,
         {"longer than 1048576 bytes", "Copy file to server?"}},
        {"no file server", "Login=success\nUserID=42\n", tools::WxServer::Failure::None, {"Copy file to server?"}},
        {"answered No", accepted, tools::WxServer::Failure::None, {"Copy file to server?"}},
    };
    for (const Case& c : cases) {
        SetLoginReply(c.reply);
        server.SetFailure(QStringLiteral("/index.php"), c.failure);
        prompter.asked.clear();
        prompter.answers = {PromptAnswer::Yes, PromptAnswer::Yes};
        if (QByteArray(c.name) == "answered No")
            prompter.answers = {PromptAnswer::No};
        platform::ScopedDebugCapture debug;
        recorder().UploadFlight(kFlightFile);

        ASSERT_EQ(prompter.asked.size(), static_cast<std::size_t>(c.texts.size())) << c.name;
        for (int i = 0; i < c.texts.size(); ++i) {
            const PromptRequest& box = prompter.asked[static_cast<std::size_t>(i)];
            EXPECT_TRUE(box.text.contains(c.texts[i])) << c.name << ": " << box.text.toStdString();
            EXPECT_EQ(box.title, title);
            EXPECT_EQ(box.kind, box.text == question ? PromptKind::Question : PromptKind::Warning) << c.name;
        }
        EXPECT_FALSE(debug.Contains(kHash.toStdString())) << c.name;
    }
    ASSERT_EQ(server.Posts().size(), std::size(cases));
    EXPECT_EQ(server.Posts()[0].body, "userid=42&recorderhash=9fK%2Bq2x%3D&");
    EXPECT_FALSE(fileServer.hasPendingConnections());
    EXPECT_FALSE(fileServer.waitForNewConnection(100));
    EXPECT_EQ(host.CallsStartingWith("OnDebugString(Recorder - Connect to file server,0)").size(), 3)
        << host.calls.join('\n').toStdString();
}

TEST_F(RecorderTabTest, AcceptedUploadCopiesTheFileByteForByteAndLogsTheOutcomeWithoutPasswords)
{
    FtpServerProcess ftp(QStringLiteral("pilot"), kFtpPassword);
    QString whyNot;
    if (!ftp.Start(whyNot))
        GTEST_SKIP() << whyNot.toStdString();
    recorder().SetFtpPort(ftp.Port());
    const QByteArray contents = WriteFlightFile();
    platform::ScopedDebugCapture debug;

    SetLoginReply("Login=success\nUserID=42\nFTPServer=127.0.0.1\nFTPUser=pilot\nFTPPass=" + kFtpPassword.toUtf8()
                  + "\n");
    prompter.answers = {PromptAnswer::Yes};
    // The progress dialog's cancel button, pressed while the question is open, stops nothing.
    prompter.whileOpen = [this] {
        auto* progress = recorder().findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        progress->findChild<QPushButton*>()->click();
        EXPECT_FALSE(progress->wasCanceled());
    };
    recorder().UploadFlight(kFlightFile);
    prompter.whileOpen = nullptr;
    QFile stored(ftp.FilePath(kFlightFile));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), contents);
    EXPECT_EQ(host.CallsStartingWith("OnDebugString(").mid(0, 3),
              QStringList({"OnDebugString(Recorder - Connect to file server,0)", "OnDebugString((Recorder - LogIn,0)",
                           "OnDebugString((Recorder) - Flight " + kFlightFile + " copied to the file server,0)"}));

    SetLoginReply("Login=success\nFTPServer=127.0.0.1\nFTPUser=pilot\nFTPPass=wrong-s3cret\n");
    prompter.answers = {PromptAnswer::Yes};
    recorder().UploadFlight(kFlightFile);
    EXPECT_EQ(host.CallsStartingWith("OnDebugString((Recorder) - Copying flight " + kFlightFile
                                     + " to the file server failed: ")
                  .size(),
              1)
        << host.calls.join('\n').toStdString();

    prompter.answers = {PromptAnswer::Yes};
    recorder().UploadFlight(QStringLiteral("flight_42_AVN101_20261207150000.xml"));
    EXPECT_EQ(host.calls.last(), "OnDebugString((Recorder - Can not open File flight_42_AVN101_20261207150000.xml,0)");

    const QString everything = host.calls.join('\n');
    for (const QString& secret : {kFtpPassword, kHash}) {
        EXPECT_FALSE(everything.contains(secret));
        EXPECT_FALSE(debug.Contains(secret.toStdString()));
    }
}
