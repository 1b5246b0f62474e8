#include "tests/Platform/NetworkTransportTest.h"

#include <QNetworkReply>
#include <QThread>

namespace KestrioKit {

using namespace Qt::StringLiterals;
using Body = URLTransport::Body;
using Manner = ServerAnswer::Manner;
using enum QNetworkReply::NetworkError;

namespace {

constexpr int none = -1;

void expectResult(const URLResult &result, int status, int errorCode, const QByteArray &data) {
    EXPECT_EQ(result.response ? result.response->statusCode : none, status);
    EXPECT_EQ(result.error ? result.error->code : none, errorCode)
        << (result.error ? result.error->localizedDescription.toStdString() : "");
    EXPECT_EQ(result.data.has_value(), errorCode == none);
    EXPECT_EQ(result.data.value_or(""_ba), data);
}

} // namespace

TEST_F(NetworkTransportTest, SendsWhatItIsGivenAndNothingElseOfWeight) {
    RecordingServer server;
    server.answerNext({200, "{}", {{"Set-Cookie", "a=b"}, {"Cache-Control", "max-age=60"}}});
    URLRequest sent{
        "PUT", server.url(u"/1/visitors/7/x%20y?q=%2F"_s), {}, "{\"a\":\"ü\"}", patience};
    sent.headers = {{"User-Agent", "Kestrio/iOS"},
                    {"Content-Type", "application/json"},
                    {"Accept-Language", "en, fr"},
                    {"Authorization", "Bearer t"},
                    {"x-ks-split", "one\r\nx: two"}};
    for (const QByteArray method : {"PUT", "GET", "GET"}) {
        sent.method = method;
        sent.body = method == "GET" ? QByteArray() : sent.body;
        resultOf(sent);
    }
    const QList<RecordedRequest> arrived = server.requests();
    ASSERT_EQ(arrived.size(), 3);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(arrived[0].body, "{\"a\":\"ü\"}");
    for (const RecordedRequest &request : arrived) {
        EXPECT_EQ(request.target, "/1/visitors/7/x%20y?q=%2F");
        EXPECT_FALSE(request.header("Cookie"));
        EXPECT_FALSE(request.header("If-Modified-Since"));
        ASSERT_GT(request.headers.size(), 5);
        EXPECT_EQ(request.headers.first().name, "Host");
        EXPECT_EQ(request.headers.sliced(1, 4), sent.headers.first(4));
        EXPECT_EQ(request.headers[5].value, "one  x: two");
    }
    EXPECT_EQ(arrived[0].method, "PUT");
    EXPECT_EQ(arrived[1].method, "GET");
}

TEST_F(NetworkTransportTest, ReportsEachKindOfAnswer) {
    struct Case {
        const char *name;
        ServerAnswer answer;
        int status;
        int errorCode = none;
    };
    const QByteArray longest(URLTransport::maximumBodySize, 'x');
    const Case cases[] = {
        {"whole", {200, "yes"}, 200},
        {"empty", {204, ""}, 204},
        {"longest", {200, longest}, 200},
        {"refused", {404, "why"}, 404},
        {"unauthorised", {401, "why", {{"WWW-Authenticate", "NTLM"}}}, 401},
        {"broken service", {503, "why"}, 503},
        {"odd refusal", {418, "why"}, 418},
        {"closed at once", ServerAnswer::cut(200, 0), none, RemoteHostClosedError},
        {"cut in the head", ServerAnswer::cut(200, 12), none, RemoteHostClosedError},
        {"cut in the body", ServerAnswer::cut(200, 43), 200, RemoteHostClosedError},
        {"refusal cut in the body", ServerAnswer::cut(500, 43), 500, RemoteHostClosedError},
        {"not HTTP", ServerAnswer::raw("SSH-2.0-OpenSSH\r\n"), none, RemoteHostClosedError},
        {"no such status", {999}, 999, ProtocolFailure},
        {"not final", {103, ""}, 103, ProtocolFailure},
        {"not modified", {304, ""}, 304, InsecureRedirectError},
    };
    for (const Case &row : cases) {
        for (const QByteArray method : {"POST", "GET", "DELETE"}) {
            SCOPED_TRACE(row.name + (" " + method).toStdString());
            RecordingServer server;
            const URLRequest sent = request(server.url(), method, method == "POST" ? "{}" : "");
            const bool whole = row.errorCode == none;
            server.answerNext(row.answer);
            expectResult(resultOf(sent), row.status, row.errorCode, whole ? row.answer.body : "");
            server.answerNext(row.answer);
            expectResult(resultOf(sent, Body::discard), row.status, row.errorCode, "");
            EXPECT_EQ(server.requests().size(), 2) << "sent again";
        }
    }
}

TEST_F(NetworkTransportTest, StopsReadingWhereABodyGetsTooLong) {
    const QByteArray tooLong(URLTransport::maximumBodySize + 1, 'x');
    for (const Manner manner : {Manner::whole, Manner::endless}) {
        RecordingServer server;
        server.setScript([&](auto &) { return ServerAnswer{200, tooLong, {}, manner}; });
        expectResult(resultOf(request(server.url())), 200, OperationCanceledError, "");
        expectResult(resultOf(request(server.url()), Body::discard), 200, none, "");
    }
}

TEST_F(NetworkTransportTest, FollowsRedirectionsThatKeepTheRequestAsItIs) {
    RecordingServer server;
    RecordingServer elsewhere;
    struct Case {
        const char *method;
        int status;
        QByteArray location;
        bool followed;
    };
    const QByteArray here = server.url(u"/there"_s).toEncoded();
    const Case cases[] = {
        {"GET", 301, "/there", true},
        {"GET", 302, "there", true},
        {"GET", 303, here, true},
        {"GET", 307, "/there", true},
        {"POST", 307, "/there", true},
        {"PUT", 308, here, true},
        {"POST", 301, "/there", false},
        {"POST", 302, here, false},
        {"POST", 303, here, false},
        {"GET", 300, "/there", false},
        {"GET", 302, "", false},
        {"GET", 302, "//[", false},
        {"GET", 302, elsewhere.url().toEncoded(), false},
        {"POST", 307, "https://127.0.0.1/", false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE((row.method + QByteArray::number(row.status) + row.location).toStdString());
        const qsizetype before = server.requests().size();
        server.answerNext(ServerAnswer::redirect(row.status, row.location));
        const URLResult result = resultOf(request(server.url(u"/here"_s), row.method, "{}"));
        expectResult(result, row.followed ? 200 : row.status,
                     row.followed ? none : InsecureRedirectError, row.followed ? "{}" : "");
        const QList<RecordedRequest> arrived = server.requests().sliced(before);
        ASSERT_EQ(arrived.size(), row.followed ? 2 : 1);
        EXPECT_EQ(arrived.last().method, row.method);
        EXPECT_EQ(arrived.last().body, "{}");
        EXPECT_EQ(arrived.last().target, row.followed ? "/there" : "/here");
    }
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(NetworkTransportTest, GivesUpOnACircleOfRedirections) {
    RecordingServer server;
    server.setScript([](const RecordedRequest &) { return ServerAnswer::redirect(307, "/again"); });
    expectResult(resultOf(request(server.url())), 307, TooManyRedirectsError, "");
    EXPECT_EQ(server.requests().size(), 6);
}

TEST_F(NetworkTransportTest, FailsWhenNoServerAnswersThere) {
    struct Case {
        QUrl url;
        int errorCode;
        QString host;
    };
    const quint16 freePort = RecordingServer().port();
    RecordingServer slamming;
    slamming.setSlamming(true);
    const QUrl refusing(u"http://user:secret@127.0.0.1:%1/"_s.arg(freePort));
    const Case cases[] = {
        {refusing, ConnectionRefusedError, u"to 127.0.0.1:"_s},
        {slamming.url(), RemoteHostClosedError, u"to 127.0.0.1:"_s},
        {QUrl(u"http://no-such-host.invalid/"_s), HostNotFoundError,
         u"to no-such-host.invalid failed"_s},
        {QUrl(), ProtocolUnknownError, {}},
        {QUrl(u"http:///path"_s), ProtocolUnknownError, {}},
        {QUrl(u"http://a b/"_s), ProtocolUnknownError, {}},
        {QUrl(u"file:///etc/hosts"_s), ProtocolUnknownError, {}},
        {QUrl(u"ftp://127.0.0.1/"_s), ProtocolUnknownError, {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.url.toString().toStdString());
        const URLResult result = resultOf(request(row.url));
        expectResult(result, none, row.errorCode, "");
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain, transportErrorDomain);
        EXPECT_TRUE(result.error->localizedDescription.contains(row.host));
        EXPECT_FALSE(result.error->localizedDescription.contains(u"secret"_s));
    }
}

TEST_F(NetworkTransportTest, TimesOutWhenNothingArrivesButNotWhenLittleDoes) {
    RecordingServer server;
    server.setScript([](const RecordedRequest &request) {
        constexpr std::chrono::milliseconds pause{400};
        return request.target == "/drip" ? ServerAnswer{200, "slow", {}, Manner::drip, 0, pause}
                                         : ServerAnswer::badly(Manner::hang);
    });
    const auto results = std::make_shared<Results>();
    for (const QString &path : {u"/hang"_s, u"/drip"_s}) {
        URLRequest impatient = request(server.url(path));
        impatient.timeout = std::chrono::seconds(1);
        transport.send(impatient, Body::keep, into(results));
    }
    ASSERT_TRUE(waitFor([&] { return results->value().size() == 2; }));
    expectResult(results->value()[0], none, TimeoutError, "");
    EXPECT_TRUE(results->value()[0].error->localizedDescription.contains(u"1 seconds"_s));
    expectResult(results->value()[1], 200, none, "slow");
}

TEST_F(NetworkTransportTest, OutlivesConnectionsThatTheServerClosesMeanwhile) {
    RecordingServer server;
    for (int round = 1; round <= 20; ++round) {
        server.answerNext(ServerAnswer::badly(Manner::wholeThenClose));
        expectResult(resultOf(request(server.url())), 200, none, "{}");
        EXPECT_EQ(server.requests().size(), round);
        EXPECT_TRUE(waitFor([&] { return server.openConnections() == 0; })) << "went unnoticed";
    }
}

TEST_F(NetworkTransportTest, CarriesManyRequestsFromSeveralThreads) {
    constexpr int senders = 4;
    constexpr int requestsEach = 100;
    RecordingServer server;
    const auto results = std::make_shared<Results>();
    std::vector<std::thread> threads;
    for (int sender = 0; sender < senders; ++sender) {
        threads.emplace_back([&] {
            for (int round = 0; round < requestsEach; ++round)
                transport.send(request(server.url()), Body::keep, into(results));
        });
    }
    for (std::thread &sender : threads)
        sender.join();
    ASSERT_TRUE(waitFor([&] { return transport.tasksInFlight() == 0; }));
    ASSERT_EQ(results->value().size(), senders * requestsEach);
    for (const URLResult &result : results->value())
        expectResult(result, 200, none, "{}");
    EXPECT_EQ(server.requests().size(), senders * requestsEach);
}

TEST_F(NetworkTransportTest, CountsARequestUntilItsCompletionHasReturned) {
    RecordingServer server;
    std::atomic<int> during = 0;
    transport.send(request(server.url()), Body::discard,
                   [&](const URLResult &) { during = transport.tasksInFlight(); });
    EXPECT_EQ(transport.tasksInFlight(), 1);
    ASSERT_TRUE(waitFor([&] { return transport.tasksInFlight() == 0; }));
    EXPECT_EQ(during, 1);
}

TEST(NetworkTransportEndTest, DropsWhatIsOutWhenItsThreadEnds) {
    const auto held = std::make_shared<int>();
    std::atomic<int> completions = 0;
    EventLoopExecutor executor(Clock::system());
    RecordingServer server;
    {
        QThread thread;
        NetworkTransport transport(executor);
        executor.attach(&thread);
        thread.start();
        server.setScript([](const RecordedRequest &) { return ServerAnswer::badly(Manner::hang); });
        constexpr int count = 20; // more than there are connections to one host
        for (int round = 0; round < count; ++round) {
            transport.send({"POST", server.url(), {}, "{}", patience}, URLTransport::Body::keep,
                           [held, &completions](const URLResult &) { ++completions; });
        }
        EXPECT_TRUE(server.waitForRequests(6));
        const auto start = std::chrono::steady_clock::now();
        thread.quit();
        ASSERT_TRUE(thread.wait());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(held.use_count(), count + 1) << "a dropped completion was destroyed";
        EXPECT_EQ(transport.tasksInFlight(), count);
    }
    executor.detach();
    EXPECT_EQ(completions, 0);
}

} // namespace KestrioKit
