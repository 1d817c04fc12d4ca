#include <chrono>
#include <sstream>

#include "net/http_cli.h"
#include "net/tests/test_servers.h"
#include "platform/messages/tests/loop_fixture.h"
#include "platform/sockets/tests/socket_peer.h"

namespace rv {
namespace {

// How one request ended.
struct Outcome {
    int done = 0;  // OnRequestDone calls
    THttpRequest type = httpNone;
    std::uint16_t error = 0xFFFF;
    std::string body;
    double seconds = 0;
};

class HttpTest : public test::LoopTest {
protected:
    static void SetUpTestSuite() { fake_ = new test::HttpFake; }
    static void TearDownTestSuite() {
        delete fake_;
        fake_ = nullptr;
    }
    void SetUp() override {
        LoopTest::SetUp();
        RV_REQUIRE_SERVER(*fake_);
    }

    static std::string Url(const std::string& path) {
        return "http://127.0.0.1:" + fake_->PortText() + path;
    }

    // Runs one request to its end and a little beyond, where a second end would show.
    Outcome Fetch(THttpCli& http, const std::string& url, THttpRequest type = httpGET) {
        Outcome outcome;
        std::ostringstream body;
        http.URL = url;
        http.ReceiveStream = &body;
        http.OnRequestDone = [&](TObject*, THttpRequest t, std::uint16_t e) {
            ++outcome.done;
            outcome.type = t;
            outcome.error = e;
        };
        const auto start = std::chrono::steady_clock::now();
        type == httpPOST ? http.PostAsync() : type == httpHEAD ? http.HeadAsync() : http.GetAsync();
        EXPECT_EQ(outcome.done, 0) << "OnRequestDone is posted, never fired inside the start";
        EXPECT_TRUE(RunUntil([&] { return outcome.done > 0; }, 10000)) << url;
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        RunUntil([] { return false; }, 100);
        EXPECT_EQ(outcome.done, 1) << url;
        EXPECT_EQ(http.State(), httpReady) << url;
        http.ReceiveStream = nullptr;
        http.OnRequestDone = nullptr;
        outcome.body = body.str();
        return outcome;
    }

    static test::HttpFake* fake_;
};

test::HttpFake* HttpTest::fake_ = nullptr;

TEST_F(HttpTest, TheRequestGoesAsWrittenAndTheReplyIsRead) {
    THttpCli http(nullptr);
    http.Username = "Aladdin";
    http.Password = "open sesame";
    http.Sender = "me@example.org";
    http.NoCache = true;
    http.Cookie = "c=1";
    http.ContentRangeBegin = "10";
    // The example date of the HTTP standard: Sun, 06 Nov 1994 08:49:37 GMT.
    http.ModifiedSince = EncodeDate(1994, 11, 6) + (8 * 3600 + 49 * 60 + 37) / 86400.0;
    http.OnCommand = [](TObject*, std::string& s) {
        if (s.starts_with("Cookie")) s += "\r\nX-Added: yes";
    };
    std::vector<std::string> events;
    http.OnStateChange = [&](TObject*) {
        events.push_back("state " + std::to_string(http.State()));
    };
    http.OnHeaderBegin = [&](TObject*) { events.push_back("header"); };
    http.OnHeaderEnd = [&](TObject*) { events.push_back("header end"); };
    http.OnDocBegin = [&](TObject*) { events.push_back("doc"); };
    http.OnDocEnd = [&](TObject*) { events.push_back("doc end"); };

    const Outcome got = Fetch(http, Url("/echo"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.type, httpGET);
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ReasonPhrase(), "OK");
    EXPECT_EQ(http.ContentType(), "text/plain");
    EXPECT_EQ(http.DocumentName(), "echo");
    EXPECT_EQ(http.ContentLength(), static_cast<std::int64_t>(got.body.size()));
    EXPECT_EQ(http.ReceivedCount(), static_cast<std::int64_t>(got.body.size()));
    const std::string expected =
        "GET /echo HTTP/1.0\r\n"
        "From: me@example.org\r\n"
        "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
        "User-Agent: Mozilla/3.0 (compatible)\r\n"
        "Host: 127.0.0.1\r\n"
        "Pragma: no-cache\r\n"
        "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
        "Cookie: c=1\r\n"
        "X-Added: yes\r\n"
        "Range: bytes=10-\r\n";
    EXPECT_EQ(got.body, expected);
    EXPECT_EQ(http.ContentRangeBegin, "") << "sent once";
    const std::vector<std::string> order = {"state 1", "state 3", "state 4", "state 2",
                                            "state 5", "header",  "state 6", "header end",
                                            "doc",     "doc end", "state 0"};
    EXPECT_EQ(events, order);

    // A user name without a password still authorizes, as "user:".
    http.Username = "user";
    http.Password = "";
    http.ModifiedSince = 0;
    EXPECT_NE(Fetch(http, Url("/echo")).body.find("Authorization: Basic dXNlcjo=\r\n"),
              std::string::npos);
}

TEST_F(HttpTest, HeadersInPiecesAndWithAnyLineEndAreReadWhole) {
    THttpCli http(nullptr);
    int headerLines = 0;
    http.OnHeaderData = [&](TObject*) { ++headerLines; };
    Outcome got = Fetch(http, Url("/split"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.body, "split body");
    EXPECT_EQ(http.ContentType(), "text/plain");
    EXPECT_EQ(http.ResponseHeader(),
              (std::vector<std::string>{"HTTP/1.0 200 OK", "Content-Type: Text/Plain",
                                        "X-Note: two parts", "Content-Length: 10"}));
    EXPECT_EQ(headerLines, 4) << "a line split across packets is handled once";

    got = Fetch(http, Url("/bytewise"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.body, "one byte at a time");
    EXPECT_EQ(http.ContentType(), "text/plain");

    for (const char* ends : {"cr", "lf"}) {
        got = Fetch(http, Url(std::string("/") + ends));
        EXPECT_EQ(got.error, 0) << ends;
        EXPECT_EQ(got.body, std::string(ends) + " body");
        EXPECT_EQ(http.ReasonPhrase(), ends == std::string("cr") ? "CR only" : "LF only");
        EXPECT_EQ(http.ResponseHeader().size(), 3u) << ends;
    }

    got = Fetch(http, Url("/html"));
    EXPECT_EQ(got.body, "<html><body>no header</body></html>\r\n");
    EXPECT_EQ(http.ContentType(), "text/html");
}

TEST_F(HttpTest, BodiesEndAtTheCloseAndAShortOneIsAnError) {
    THttpCli http(nullptr);
    Outcome got = Fetch(http, Url("/nolength"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.ContentLength(), -1);
    std::string expected;
    for (int i = 0; i < 400; ++i)
        for (int b = 0; b < 256; ++b) expected += static_cast<char>(b);
    EXPECT_TRUE(got.body == expected) << got.body.size();

    got = Fetch(http, Url("/short"));
    EXPECT_EQ(got.error, httperrBadReply);
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.ReceivedCount(), 40);
    EXPECT_EQ(http.ReasonPhrase(), "The connection closed after 40 of 100 bytes");

    got = Fetch(http, Url("/reset"));
    EXPECT_EQ(got.error, WSAECONNRESET) << "a document cut by a reset is no success";

    got = Fetch(http, Url("/huge"));
    EXPECT_EQ(http.ContentLength(), 3000000000LL) << "past 32 bits";
    EXPECT_EQ(got.error, httperrBadReply);

    // The announced length alone ends nothing: the server's close does, once.
    got = Fetch(http, Url("/zero"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.ContentLength(), 0);

    got = Fetch(http, Url("/echo"), httpHEAD);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.type, httpHEAD);
}

TEST_F(HttpTest, ErrorRepliesEndWithTheirStatusAndBadOnesWithAnError) {
    THttpCli http(nullptr);
    Outcome got = Fetch(http, Url("/status/404"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.StatusCode(), 404);
    EXPECT_EQ(http.ReasonPhrase(), "Scripted");
    EXPECT_EQ(got.body, "") << "an error reply's document is not read";

    for (const char* path : {"/garbage", "/notstatus", "/badlength", "/empty"}) {
        got = Fetch(http, Url(path));
        EXPECT_EQ(got.error, httperrBadReply) << path;
        EXPECT_EQ(got.body, "") << path;
    }
    EXPECT_EQ(http.ReasonPhrase(), "The server closed the connection without a reply");
    EXPECT_EQ(http.StatusCode(), 404);

    got = Fetch(http, Url("/longline"));
    EXPECT_EQ(got.error, httperrTooLarge);
    EXPECT_EQ(http.ReasonPhrase(), "HTTP line too long");

    // An exception of an event handler ends the request with its message.
    http.OnDocData = [](TObject*, const void*, std::int32_t) { throw Exception("disk full"); };
    got = Fetch(http, Url("/chain/0"));
    EXPECT_EQ(got.error, httperrBadReply);
    EXPECT_EQ(http.ReasonPhrase(), "disk full");
    http.OnDocData = nullptr;

    got = Fetch(http, Url("/chain/0"));
    EXPECT_EQ(got.error, 0) << "the client is ready for more";
    EXPECT_EQ(got.body, "end of chain");
}

TEST_F(HttpTest, SilentServersTimeOut) {
    THttpCli http(nullptr);
    http.IdleTimeout = 300;
    Outcome got = Fetch(http, Url("/silent"));
    EXPECT_EQ(got.error, httperrTimedOut);
    EXPECT_EQ(http.ReasonPhrase(), "Connection timed out (Error #10060)");
    EXPECT_LT(got.seconds, 3);

    http.IdleTimeout = 1000;
    got = Fetch(http, Url("/slow"));
    EXPECT_EQ(got.error, 0) << "pauses shorter than the time-out";
    EXPECT_EQ(got.body.size(), 50u);

    http.ConnectTimeout = 300;
    got = Fetch(http, "http://127.0.0.1:" + std::to_string(fake_->FullPort()) + "/");
    EXPECT_EQ(got.error, httperrTimedOut);
    EXPECT_EQ(http.StatusCode(), 404);
    EXPECT_LT(got.seconds, 3);
}

TEST_F(HttpTest, ARequestAsAWholeEndsInTimeHoweverTheServerPacesItsBytes) {
    THttpCli http(nullptr);
    // A byte every 100 ms keeps a 300 ms idle time-out from ever running out.
    http.ConnectTimeout = 300;
    http.IdleTimeout = 300;
    const Outcome got = Fetch(http, Url("/trickle"));
    EXPECT_EQ(got.error, httperrTimedOut);
    EXPECT_EQ(http.ReasonPhrase(), "Connection timed out (Error #10060)");
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_GT(got.seconds, 1.4) << "300 + 4 x 300 ms";
    EXPECT_LT(got.seconds, 4);
    EXPECT_LT(got.body.size(), 30u);
}

TEST_F(HttpTest, ChunkedBodiesAreDecodedOrRefused) {
    struct Case {
        const char* path;
        std::uint16_t error;
        const char* body;
        const char* reason;
    } cases[] = {
        {"/chunked", 0, "hello, chunked world", "OK"},
        {"/chunked/lf", 0, "hello", "OK"},
        {"/chunked?coding=Chunked", 0, "hello, chunked world", "OK"},
        {"/chunked/badsize", httperrBadReply, "",
         "A broken chunked body: a chunk's size is no hexadecimal number"},
        {"/chunked/toolong", httperrBadReply, "hel",
         "A broken chunked body: a chunk is longer than its size"},
        {"/chunked/cut", httperrBadReply, "hello",
         "The connection closed before the last chunk of the body"},
        {"/chunked?coding=gzip,%20chunked", httperrBadReply, "",
         "The transfer coding \"gzip, chunked\" is not supported"},
    };
    THttpCli http(nullptr);
    for (const Case& c : cases) {
        const Outcome got = Fetch(http, Url(c.path));
        EXPECT_EQ(got.error, c.error) << c.path;
        EXPECT_EQ(got.body, c.body) << c.path;
        EXPECT_EQ(http.ReasonPhrase(), c.reason) << c.path;
        EXPECT_EQ(http.ReceivedCount(), static_cast<std::int64_t>(got.body.size())) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(http.ContentLength(), -1) << "no length beside chunks";
        }
    }
}

TEST_F(HttpTest, HeaderFieldsTheDocumentsNameAndTheHeadersSize) {
    THttpCli http(nullptr);
    std::vector<std::string> cookies;
    http.OnCookie = [&](TObject*, const std::string& data, bool& accept) {
        EXPECT_TRUE(accept);
        cookies.push_back(data);
    };
    Outcome got = Fetch(http, Url("/fields/prog.exe"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.ContentType(), "text/html");
    EXPECT_EQ(http.DocumentName(), "prog.htm") << "a page is no program";
    EXPECT_EQ(http.AuthChallenges(),
              (std::vector<std::string>{"Basic realm=\"one\"", "Digest realm=\"two\""}));
    EXPECT_EQ(cookies, std::vector<std::string>{"id=42; Path=/"});
    EXPECT_EQ(http.AcceptRanges(), "bytes");
    EXPECT_EQ(http.ContentRangeBegin, "10");
    EXPECT_EQ(http.ContentRangeEnd, "20");

    // A URL of a host alone asks for "/".
    got = Fetch(http, "http://127.0.0.1:" + fake_->PortText());
    EXPECT_TRUE(got.body.starts_with("GET / HTTP/1.0\r\n")) << got.body;
    EXPECT_NE(got.body.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
    EXPECT_EQ(http.DocumentName(), "document.htm");

    got = Fetch(http, Url("/bigheader"));
    EXPECT_EQ(got.error, httperrTooLarge);
    EXPECT_EQ(http.ReasonPhrase(), "The reply's header is longer than 262144 bytes");
    EXPECT_LT(http.ResponseHeader().size(), 40u);
}

TEST_F(HttpTest, TheBodyCapEndsTheRequest) {
    THttpCli http(nullptr);
    http.MaxDocumentSize = 1000;
    Outcome got = Fetch(http, Url("/big?n=1000"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.body.size(), 1000u);
    got = Fetch(http, Url("/big?n=1001"));
    EXPECT_EQ(got.error, httperrTooLarge) << "announced";
    EXPECT_EQ(got.body, "");
    got = Fetch(http, Url("/big?n=300000&nolength"));
    EXPECT_EQ(got.error, httperrTooLarge) << "found while reading";
    EXPECT_EQ(got.body.size(), 1000u) << "what fits, however the bytes came";
}

TEST_F(HttpTest, RelocationsAreFollowedFiveTimesAtMost) {
    THttpCli http(nullptr);
    int moves = 0;
    http.OnLocationChange = [&](TObject*) { ++moves; };
    Outcome got = Fetch(http, Url("/chain/5"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.body, "end of chain");
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(http.Location(), Url("/chain/0"));

    got = Fetch(http, Url("/chain/6"));
    EXPECT_EQ(got.error, httperrTooManyRelocations);
    got = Fetch(http, Url("/loop"));
    EXPECT_EQ(got.error, httperrTooManyRelocations);
    EXPECT_EQ(http.StatusCode(), 302);

    // A POST that is moved becomes a GET.
    std::istringstream post("data");
    http.PostStream = &post;
    got = Fetch(http, Url("/redirect?to=/x.txt"), httpPOST);
    EXPECT_EQ(got.type, httpGET);
    EXPECT_EQ(got.body, "path=/x.txt");
}

TEST_F(HttpTest, RelativeLocationsAreReadAgainstTheRequestsUrl) {
    THttpCli http(nullptr);
    const std::pair<const char*, const char*> moves[] = {
        {"next.txt", "/a/b/next.txt"}, {"sub/next.txt", "/a/b/sub/next.txt"},
        {"../up.txt", "/a/up.txt"},    {"./here.txt?q=1", "/a/b/here.txt?q=1"},
        {"/top.txt", "/top.txt"},
    };
    for (const auto& [location, path] : moves) {
        const Outcome got = Fetch(http, Url(std::string("/a/b/redirect?to=") + location));
        EXPECT_EQ(got.error, 0) << location;
        EXPECT_EQ(got.body, std::string("path=") + path) << location;
        EXPECT_EQ(http.Location(), Url(path));
    }
    const Outcome got =
        Fetch(http, Url("/a/redirect?to=//localhost:" + fake_->PortText() + "/host.txt"));
    EXPECT_EQ(got.body, "path=/host.txt");
    EXPECT_EQ(http.Location(), "http://localhost:" + fake_->PortText() + "/host.txt");
}

TEST_F(HttpTest, OnlyHttpIsFetched) {
    THttpCli http(nullptr);
    Outcome got = Fetch(http, "https://127.0.0.1:" + fake_->PortText() + "/echo");
    EXPECT_EQ(got.error, httperrNotHttp);
    EXPECT_EQ(http.ReasonPhrase(), "https URLs are not supported, only http");
    EXPECT_EQ(http.StatusCode(), 404);

    got = Fetch(http, Url("/redirect?to=https://127.0.0.1/secret"));
    EXPECT_EQ(got.error, httperrNotHttp);
    EXPECT_EQ(http.StatusCode(), 302);
    got = Fetch(http, Url("/redirect?to=ftp://127.0.0.1/file"));
    EXPECT_EQ(got.error, httperrNotHttp);
}

TEST_F(HttpTest, CredentialsStayWithTheirServerAndRequest) {
    THttpCli http(nullptr);
    http.Username = "user";
    http.Password = "pass";
    const std::string kProperty = "Authorization: Basic dXNlcjpwYXNz\r\n";  // user:pass
    Outcome got = Fetch(http, Url("/a/redirect?to=/echo"));
    EXPECT_NE(got.body.find(kProperty), std::string::npos) << "same server";
    got = Fetch(http, Url("/redirect?to=http://localhost:" + fake_->PortText() + "/echo"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.body.find("Authorization"), std::string::npos) << "another host";

    got = Fetch(http, "http://u:p@127.0.0.1:" + fake_->PortText() + "/echo");
    EXPECT_NE(got.body.find("Authorization: Basic dTpw\r\n"), std::string::npos);  // u:p
    EXPECT_EQ(http.Username, "user") << "the URL's user info is the request's alone";
    got = Fetch(http, Url("/echo"));
    EXPECT_NE(got.body.find(kProperty), std::string::npos);
}

TEST_F(HttpTest, RequestsThatCannotStartEndTheUsualWay) {
    THttpCli http(nullptr);
    Outcome got = Fetch(http, "http:///nohost");
    EXPECT_EQ(got.error, httperrBadRequest);
    EXPECT_EQ(http.StatusCode(), 404);

    http.LocalAddr = "not an address";
    got = Fetch(http, Url("/echo"));
    EXPECT_EQ(got.error, httperrBadRequest);
    EXPECT_EQ(http.ReasonPhrase(), "SetLocalAddr(): Invalid IP address");

    http.LocalAddr = "127.0.0.1";
    got = Fetch(http, Url("/echo"));
    EXPECT_EQ(got.error, 0) << "ready again";

    got = Fetch(http, "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/");
    EXPECT_EQ(got.error, WSAECONNREFUSED);
    EXPECT_EQ(http.ReasonPhrase(), "Connection refused (Error #10061)");

    http.URL = Url("/slow");
    http.GetAsync();
    try {
        http.GetAsync();
        ADD_FAILURE() << "a second request while busy";
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode, httperrBusy);
    }
    ASSERT_TRUE(RunUntil([&] { return http.State() == httpReady; }, 10000));
    http.PostStream = nullptr;
    try {
        http.PostAsync();
        ADD_FAILURE() << "a POST without a stream";
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode, httperrNoData);
        EXPECT_EQ(http.State(), httpReady);
    }
}

TEST_F(HttpTest, PostSendsItsWholeBody) {
    THttpCli http(nullptr);
    std::string data;
    for (int i = 0; i < 30000; ++i) data += static_cast<char>('a' + i % 26);
    std::istringstream post(data);
    http.PostStream = &post;
    int sendEnds = 0;
    http.OnSendEnd = [&](TObject*) { ++sendEnds; };
    const Outcome got = Fetch(http, Url("/post"), httpPOST);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.type, httpPOST);
    EXPECT_TRUE(got.body == data) << got.body.size();
    EXPECT_EQ(http.PostedCount(), 30000);
    EXPECT_EQ(sendEnds, 1);
}

TEST_F(HttpTest, AProxyWithBasicAuthentication) {
    test::Tinyproxy proxy("proxyuser", "proxypass");
    RV_REQUIRE_SERVER(proxy);
    THttpCli http(nullptr);
    http.Proxy = "127.0.0.1";
    http.ProxyPort = proxy.PortText();
    Outcome got = Fetch(http, Url("/echo"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.StatusCode(), 407);

    http.ProxyUsername = "proxyuser";
    http.ProxyPassword = "proxypass";
    http.ProxyPort = "1";  // the port in Proxy wins
    http.Proxy = "127.0.0.1:" + proxy.PortText();
    got = Fetch(http, Url("/dir/echo.txt?x=1"));
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(got.body, "path=/dir/echo.txt?x=1");
    EXPECT_EQ(http.DocumentName(), "echo.txt");
    got = Fetch(http, Url("/a/b/redirect?to=next.txt"));
    EXPECT_EQ(got.body, "path=/a/b/next.txt") << "relocated through the proxy";
}

}  // namespace
}  // namespace rv
