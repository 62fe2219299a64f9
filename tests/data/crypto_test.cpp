#include "game/progress/crypto.h"

#include <gtest/gtest.h>

#include "data_support.h"
#include "run_program.h"

namespace {

using Velorin::Crypto;

TEST(CryptoTest, SettingsComeFromTheBuildSettingsAndAreChecked) {
    Testing::UseTestKey();
    struct Case {
        const char* settings;
        const char* error;
    } cases[] = {
        {R"({"appVersion": "1"})", R"("crypto" with a "key" and an "iv" is missing)"},
        {R"({"crypto": {"key": "0123456789abcdefghijklmnopqrstuv"}})", R"("crypto" with a "key" and an "iv" is missing)"},
        {R"({"crypto": {"key": "short", "iv": "ABCDEFGHIJKLMNOP"}})",
         "the crypto key must be 32 ASCII characters (it has 5 bytes)"},
        {R"({"crypto": {"key": "0123456789abcdefghijklmnopqrstuv", "iv": "ABCDEFGHIJKLMNOPQ"}})",
         "the crypto iv must be 16 ASCII characters (it has 17 bytes)"},
        {R"({"crypto": {"key": "0123456789abcdefghijklmnopqrst\u00e9", "iv": "ABCDEFGHIJKLMNOP"}})",
         "the crypto key must be 32 ASCII characters (it has 32 bytes)"},
        {R"({"crypto": {"key": 5, "iv": "ABCDEFGHIJKLMNOP"}})",
         R"(the crypto settings cannot be read: "crypto.key" is not a text)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Crypto::LoadSettings(c.settings, error)) << c.settings;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Crypto::key, "0123456789abcdefghijklmnopqrstuv") << "a refused setting changes nothing";
    }
    std::string error;
    EXPECT_TRUE(Crypto::LoadSettings(R"({"crypto": {"key": "ZYXWVUTSRQPONMLKJIHGFEDCBA012345", "iv": "0000111122223333"}})",
                                     error));
    EXPECT_EQ(Crypto::iv, "0000111122223333");
}

TEST(CryptoTest, BothFormsRoundTrip) {
    Testing::UseTestKey();
    for (std::string text : {std::string(), std::string("{}"), std::string(1000, 'x'), std::string("Zo\xC3\xAB \xE4\xB8\xAD")}) {
        auto sealed = Crypto::AESEncryption_Unicode(text);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size() % 4, 0u);
        EXPECT_EQ(Crypto::AESDecryption_Unicode(*sealed), text);
    }
    EXPECT_EQ(Crypto::AESDecryption(*Crypto::AESEncryption("{\"n\":\"Zo\xC3\xAB\"}")), "{\"n\":\"Zo?\"}")
        << "the ASCII form keeps one '?' per character outside ASCII";
    EXPECT_EQ(*Crypto::AESEncryption("plain"), *Crypto::AESEncryption_Unicode("plain"));
}

TEST(CryptoTest, BytesThatAreNotUtf8ReadOnlyInTheAsciiForm) {
    Testing::UseTestKey();
    auto sealed = Crypto::AESEncryption_Unicode("Ren\xE9");  // a Latin-1 byte
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(Crypto::AESDecryption_Unicode(*sealed));
    EXPECT_EQ(Crypto::AESDecryption(*sealed), "Ren?");
}

TEST(CryptoTest, DamagedInputGivesNothing) {
    Testing::UseTestKey();
    std::string good = *Crypto::AESEncryption_Unicode("a profile of a few blocks, long enough");
    std::string cases[] = {
        "not base64!",
        "abc",                                // not a multiple of four
        "QUJD=A==",                           // padding in the middle
        good.substr(0, good.size() - 4),      // a cut block
        "QUJDREVGR0g=",                       // eight bytes: not a whole block
        "",
    };
    for (const std::string& c : cases) {
        EXPECT_FALSE(Crypto::AESDecryption_Unicode(c)) << c;
        EXPECT_FALSE(Crypto::AESDecryption(c)) << c;
    }
    std::string wrapped = good.substr(0, 8) + "\n" + good.substr(8) + "\r\n";
    EXPECT_TRUE(Crypto::AESDecryption_Unicode(wrapped)) << "line breaks in Base64 are skipped";
    Crypto::key.clear();
    EXPECT_FALSE(Crypto::AESEncryption_Unicode("x")) << "no settings, no cipher";
}

// The same key and iv with the openssl command line, in both directions.
class OpensslInteropTest : public ::testing::Test {
protected:
    void SetUp() override { Testing::UseTestKey(); }
    Testing::ProgramResult Openssl(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"enc", "-aes-256-cbc", "-K", Testing::Hex(Crypto::key), "-iv",
                                         Testing::Hex(Crypto::iv), "-a"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Testing::RunProgram("/usr/bin/openssl", args);
    }
    Testing::TempDataDir dir{"openssl"};
    std::string plain = "{\"playerData\":{\"n\":\"Zo\xC3\xAB\",\"b\":\"\\u0001\\u0015\"},\"musicOn\":false}";
};

TEST_F(OpensslInteropTest, OpensslReadsWhatTheGameWrites) {
    auto in = dir.path() / "ours.txt", out = dir.path() / "plain.txt";
    Testing::WriteAll(in, *Crypto::AESEncryption_Unicode(plain));
    auto r = Openssl({"-A", "-d", "-in", in.string(), "-out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Testing::ReadAll(out), plain);
}

TEST_F(OpensslInteropTest, TheGameReadsWhatOpensslWrites) {
    auto in = dir.path() / "plain.txt", out = dir.path() / "theirs.txt";
    Testing::WriteAll(in, plain + std::string(200, ' '));  // long enough for openssl to wrap its lines
    auto r = Openssl({"-in", in.string(), "-out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string theirs = Testing::ReadAll(out);
    EXPECT_NE(theirs.find('\n'), theirs.size() - 1) << "wrapped over several lines";
    EXPECT_EQ(Crypto::AESDecryption_Unicode(theirs), plain + std::string(200, ' '));
    r = Openssl({"-A", "-in", in.string(), "-out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string oneLine = Testing::ReadAll(out);
    while (!oneLine.empty() && oneLine.back() == '\n') oneLine.pop_back();
    EXPECT_EQ(oneLine, *Crypto::AESEncryption_Unicode(plain + std::string(200, ' '))) << "the same bytes exactly";
}

}  // namespace
