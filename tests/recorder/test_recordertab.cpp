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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace {

// 2026-12-07 06:05:09 UTC.
constexpr qint64 kOffBlock = 1796623509;
const QString kHash = QStringLiteral("9fK+q2x=");
const QString kFile = QStringLiteral("flight_42_AVN101_20261207143005.xml");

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
    const std::string expected = "request of " + server.BaseUrl().toStdString() + "/live.php failed: ";
    for (const auto failure : {tools::WxServer::Failure::Stall, tools::WxServer::Failure::NotFound}) {
        // Half a second for the server that never answers; the refusal has a minute to come.
        ui.tab_recorder->SetLivePositionTimeoutMs(failure == tools::WxServer::Failure::Stall ? 500 : 60000);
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

TEST_F(RecorderTabTest, LivePositionAgainstASilentServerKeepsAtMostOnePostOpenAndEndsEachAtItsDeadline)
{
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl(server.BaseUrl() + "/live.php");
    server.SetFailure(QStringLiteral("/live.php"), tools::WxServer::Failure::Stall);
    ui.tab_recorder->SetLivePositionIntervalMs(100);
    ui.tab_recorder->SetLivePositionTimeoutMs(400);
    // The posts the program holds open, counted after every sample (those that come while a post waits, too): the
    // server's view of them would depend on when it is scheduled.
    const QList<QNetworkAccessManager*> managers = ui.tab_recorder->findChildren<QNetworkAccessManager*>();
    const auto openPosts = [&managers] {
        int open = 0;
        for (QNetworkAccessManager* manager : managers)
            for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>())
                open += !reply->isFinished();
        return open;
    };
    // A sample every 50 ms, arriving as the link delivers them: queued, so that they also come while a post waits
    // for its answer.
    QObject context;
    int mostOpen = 0;
    int sampleCount = 0;
    QTimer samples;
    QObject::connect(&samples, &QTimer::timeout, &context, [&] {
        QMetaObject::invokeMethod(
            &context,
            [&] {
                clock.AdvanceMs(50);
                ui.tab_recorder->Update(tracker);
                ++sampleCount;
                mostOpen = std::max(mostOpen, openPosts());
            },
            Qt::QueuedConnection);
    });
    int ended = 0;
    for (QNetworkAccessManager* manager : managers)
        QObject::connect(manager, &QNetworkAccessManager::finished, &context, [&] { ++ended; });
    // Only the deadline ends a post the server never answers: without it the first post would stay open for good.
    samples.start(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended >= 2; }, 60000)) << "two posts ended at their deadline";
    samples.stop();
    EXPECT_LE(mostOpen, 1);
    // Never one per sample: the posts keep their interval.
    EXPECT_LE(2 * server.Posts().size(), sampleCount);
}

// A server that sends its header at once and then the body a byte at a time: the post still ends at its one
// deadline, however steadily the bytes come, not when the body is complete.
TEST_F(RecorderTabTest, LivePositionEndsAtItsDeadlineWhileTheAnswersBodyIsStillComing)
{
    // The whole body takes ten times the deadline, so a post that waited for it would outlast the server's bytes.
    // Whether the body had begun when the deadline came or not, a sound post ends then; on all but a starved
    // machine the bytes have been coming for seconds.
    constexpr int kDeadlineMs = 5000;
    constexpr int kGapMs = 20;
    constexpr int kBodyBytes = 10 * kDeadlineMs / kGapMs;
    int sent = 0;
    bool closed = false;
    QTcpServer trickling;
    ASSERT_TRUE(trickling.listen(QHostAddress::LocalHost));
    QObject::connect(&trickling, &QTcpServer::newConnection, &trickling, [&] {
        QTcpSocket* socket = trickling.nextPendingConnection();
        auto* gap = new QTimer(socket);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [&] { closed = true; });
        QObject::connect(gap, &QTimer::timeout, socket, [&, socket, gap] {
            if (sent == kBodyBytes) {
                gap->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write("x");
            ++sent;
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, gap] {
            if (gap->isActive() || !socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                return;
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                          + QByteArray::number(kBodyBytes) + "\r\nConnection: close\r\n\r\nx");
            sent = 1;
            gap->start(kGapMs);
        });
    });
    const QString url = QStringLiteral("http://127.0.0.1:%1/live.php").arg(trickling.serverPort());
    CSettings::SetIsFlight2PhpFile(true);
    CSettings::SetFlight2PhpFileUrl(url);
    ui.tab_recorder->SetLivePositionTimeoutMs(kDeadlineMs);
    platform::ScopedDebugCapture debug;
    ui.tab_recorder->Update(tracker);

    EXPECT_LT(sent, kBodyBytes) << "the post waited for the whole body";
    EXPECT_EQ(debug.Lines(),
              std::vector<std::string>{"request of " + url.toStdString() + " failed: Operation canceled\n"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 60000)) << "the server saw the post's connection closed";
}

TEST_F(RecorderTabTest, OnlyAGrantedLoginAsksToUploadAndEveryOtherOutcomeSaysWhy)
{
    WriteFlightFile();
    QTcpServer fileServer;
    ASSERT_TRUE(fileServer.listen(QHostAddress::LocalHost));
    const QByteArray ftp = "Login=success\nUserID=42\nFTPServer=127.0.0.1:"
        + QByteArray::number(fileServer.serverPort()) + "\nFTPUser=pilot\nFTPPass=x";
    const QString question = QStringLiteral("Copy file to server?");
    const QString failed = QStringLiteral("Recorder login failed: ");
    using Failure = tools::WxServer::Failure;
    const struct
    {
        const char* userId;
        const char* hash;
        const char* file; // empty: kFile
        QByteArray reply;
        Failure failure;
        QString box; // empty: none
    } cases[] = {
        {"0", "9fKq", "", ftp, Failure::None, {}},
        {"4x", "9fKq", "", ftp, Failure::None, {}},
        {"42", "x", "", ftp, Failure::None, {}},
        {"42", "9fKq", "../aerovane_pro.ini", ftp, Failure::None, {}},
        {"42", "9fKq", "", "UserID=42\nLogin=failed\nFTPPass=a=b\n", Failure::None, "Login failed..."},
        {"42", "9fKq", "", "Login=success\nFTPPass=a=b\n", Failure::None, "Wrong Format"},
        {"42", "9fKq", "", ftp, Failure::InternalError, failed + "HTTP 500"},
        {"42", "9fKq", "", ftp, Failure::NotFound, failed + "HTTP 404"},
        {"42", "9fKq", "", ftp, Failure::HtmlPage, failed + "not a recorder service reply"},
        {"42", "9fKq", "", "", Failure::None, failed + "not a recorder service reply"},
        {"42", "9fKq", "", QByteArray(10 * 1024 * 1024, 'x'), Failure::None,
         failed + "an answer longer than 1048576 bytes"},
        {"42", "9fKq", "", ftp, Failure::Stall, failed + "no answer in 0.5 s"},
        {"42", "9fKq", "", ftp, Failure::Trickle, failed + "no answer in 0.5 s"},
        {"42", "9fKq", "", "Login=success\r\nUserID=42\r\n", Failure::None, failed + "the reply names no file server"},
        {"42", "9fKq", "", "Login=success\nFTPServer=127.0.0.1:99999\nFTPUser=a\nFTPPass=b", Failure::None,
         failed + "the reply names no file server"},
        {"42", "9fKq", "", QByteArray(ftp).replace("\nFTPPass=x", ""), Failure::None,
         failed + "the reply names no file server"},
        {"42", "9fKq", "", QByteArray(ftp).replace("\nFTPUser=pilot", ""), Failure::None,
         failed + "the reply names no file server"},
        {"42", "9fKq", "", "Login=success\nUserID=42\nFTPUser=pilot\nFTPPass=x", Failure::None,
         failed + "the reply names no file server"},
        {"42", "9fKq", "", ftp, Failure::None, question},
        {"42", "9fKq", "", QByteArray(ftp).replace("\n", "\r\n"), Failure::None, question},
    };
    for (const auto& c : cases) {
        // Half a second for a server that never answers; every answer has a minute to come.
        const bool unanswered = c.failure == Failure::Stall || c.failure == Failure::Trickle;
        ui.tab_recorder->SetLoginTimeoutMs(unanswered ? 500 : 60000);
        CSettings::SetAerovaneUserId(QString::fromLatin1(c.userId));
        CSettings::SetAerovaneRecorderHash(QString::fromLatin1(c.hash));
        SetLoginReply(c.reply);
        server.SetFailure(QStringLiteral("/index.php"), c.failure);
        prompter.asked.clear();
        prompter.answers = {PromptAnswer::No};
        platform::ScopedDebugCapture debug;
        ui.tab_recorder->UploadFlight(*c.file ? QString::fromLatin1(c.file) : kFile);

        const QStringList shown = [&] {
            QStringList texts;
            for (const PromptRequest& box : prompter.asked)
                texts << box.text;
            return texts;
        }();
        EXPECT_EQ(shown, c.box.isEmpty() ? QStringList() : QStringList({c.box})) << c.reply.left(40).data();
        if (!prompter.asked.empty()) {
            EXPECT_EQ(prompter.asked[0].kind, c.box == question ? PromptKind::Question : PromptKind::Warning);
        }
        EXPECT_FALSE(debug.Contains(c.hash));
    }
    // None reached the file server: the two granted ones were answered No.
    EXPECT_FALSE(fileServer.waitForNewConnection(100));
    EXPECT_EQ(host.CallsStartingWith("OnDebugString((Recorder) - Not uploaded").size(), 1);
}

TEST_F(RecorderTabTest, EveryUploadOutcomeIsShownAndTheFlightFileIsKept)
{
    FtpServerProcess ftp;
    QString whyNot;
    if (!ftp.Start(whyNot))
        GTEST_SKIP() << whyNot.toStdString();
    QTcpServer stalling;
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost));
    QTcpServer refusing;
    ASSERT_TRUE(refusing.listen(QHostAddress::LocalHost));
    const QByteArray refused = QByteArray::number(refusing.serverPort());
    refusing.close();
    const QByteArray stalled = QByteArray::number(stalling.serverPort());
    const QByteArray contents = WriteFlightFile();
    const QByteArray port = QByteArray::number(ftp.Port());
    const QString copied = "Flight " + kFile + " copied to the file server";
    const QString failed = "Copying flight " + kFile + " to the file server failed: ";
    const struct
    {
        QByteArray serverUserPassword;
        const char* file; // empty: kFile
        PromptKind kind;
        QString text; // the start of the outcome's box
    } cases[] = {
        {port + "\nFTPUser=pilot\nFTPPass=s3cret", "", PromptKind::Information, copied},
        {port + "\nFTPUser=pilot\nFTPPass=wrong-s3cret", "", PromptKind::Warning, failed},
        {port + "\nFTPUser=reader\nFTPPass=s3cret", "", PromptKind::Warning, failed},
        {refused + "\nFTPUser=pilot\nFTPPass=s3cret", "", PromptKind::Warning, failed},
        {stalled + "\nFTPUser=pilot\nFTPPass=s3cret", "", PromptKind::Warning, failed},
        {port + "\nFTPUser=pilot\nFTPPass=s3cret", "flight_0_AVN101_20261207150000.xml", PromptKind::Warning,
         "Flight flight_0_AVN101_20261207150000.xml not uploaded: "},
    };
    platform::ScopedDebugCapture debug;
    for (const auto& c : cases) {
        // A second for the server that never answers; every answer has a minute to come.
        ui.tab_recorder->SetFtpTimeoutMs(c.serverUserPassword.startsWith(stalled + '\n') ? 1000 : 60000);
        SetLoginReply("Login=success\nFTPServer=127.0.0.1:" + c.serverUserPassword);
        prompter.asked.clear();
        prompter.answers = {PromptAnswer::Yes, PromptAnswer::Ok};
        ui.tab_recorder->UploadFlight(*c.file ? QString::fromLatin1(c.file) : kFile);
        ASSERT_EQ(prompter.asked.size(), 2u) << c.serverUserPassword.data();
        EXPECT_EQ(prompter.asked[1].kind, c.kind);
        EXPECT_TRUE(prompter.asked[1].text.startsWith(c.text)) << prompter.asked[1].text.toStdString();
        EXPECT_FALSE(prompter.asked[1].text.contains("s3cret"));
        EXPECT_TRUE(QFile::exists(QDir(CSettings::GetFlightsFolder()).filePath(kFile)));
    }
    QFile stored(ftp.FilePath(kFile));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), contents);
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
