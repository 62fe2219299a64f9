/*
 * Tests the cipher that turns profile text into Base64 and back, with key and iv taken from build
 * settings or from the tests. Deciphering comes in three kinds: Decipher gives the raw bytes,
 * AESDecryption_Unicode insists on valid UTF-8, and AESDecryption puts '?' for what is not ASCII.
 * Round trips show that the two directions agree with each other; the openssl tests show that they
 * agree with standard AES-256-CBC too.
 */
#include "game/progress/crypto.h"

#include <gtest/gtest.h>

#include <random>

#include "data_support.h"
#include "framework/build.h"
#include "run_program.h"

namespace {

using Velorin::Crypto;

TEST(CryptoTest, SettingsComeFromTheBuildSettingsAndAreChecked) {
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
        {R"({"crypto": {"key": 5, "iv": "ABCDEFGHIJKLMNOP"}})", R"("crypto.key" has the wrong type)"},
        {R"({"crypto": [1]})", R"("crypto" is not an object)"},
    };
    for (const Case& c : cases) {
        Build build;
        std::string error;
        // A case may be turned down by LoadSettings or by FromBuild. Both report through error, so
        // the text is compared after either.
        if (build.LoadSettings(c.settings, error)) EXPECT_FALSE(Crypto::FromBuild(build, error)) << c.settings;
        EXPECT_EQ(error, c.error);
    }
    Build build;
    std::string error;
    ASSERT_TRUE(build.LoadSettings(R"({"crypto": {"key": "ZYXWVUTSRQPONMLKJIHGFEDCBA012345", "iv": "0000111122223333"}})",
                                   error));
    auto crypto = Crypto::FromBuild(build, error);
    ASSERT_TRUE(crypto) << error;
    EXPECT_EQ(crypto->key, "ZYXWVUTSRQPONMLKJIHGFEDCBA012345");
    EXPECT_EQ(crypto->iv, "0000111122223333");
}

TEST(CryptoTest, TwoKeysWorkSideBySide) {
    Crypto ours = Testing::TestCrypto();
    Crypto theirs = Testing::BuildCrypto();
    auto sealedByUs = ours.AESEncryption_Unicode("{\"n\":\"ours\"}");
    auto sealedByThem = theirs.AESEncryption_Unicode("{\"n\":\"theirs\"}");
    ASSERT_TRUE(sealedByUs && sealedByThem);
    EXPECT_EQ(ours.AESDecryption_Unicode(*sealedByUs), "{\"n\":\"ours\"}");
    EXPECT_EQ(theirs.AESDecryption_Unicode(*sealedByThem), "{\"n\":\"theirs\"}");
    // Deciphering with the wrong key may by chance give well-padded garbage, so the test asks for
    // a different result, not for none.
    EXPECT_NE(ours.Decipher(*sealedByThem), "{\"n\":\"theirs\"}") << "one game's key does not read the other's file";
}

TEST(CryptoTest, BothFormsRoundTrip) {
    Crypto crypto = Testing::TestCrypto();
    // The empty text is a case of its own: padding adds a whole 16-byte block to it, which makes
    // 24 Base64 characters.
    for (std::string text : {std::string(), std::string("{}"), std::string(1000, 'x'), std::string("Zo\xC3\xAB \xE4\xB8\xAD")}) {
        auto sealed = crypto.AESEncryption_Unicode(text);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(sealed->size() % 4, 0u);
        EXPECT_EQ(crypto.AESDecryption_Unicode(*sealed), text);
    }
    EXPECT_EQ(crypto.AESDecryption(*crypto.AESEncryption("{\"n\":\"Zo\xC3\xAB\"}")), "{\"n\":\"Zo?\"}")
        << "the ASCII form keeps one '?' per character outside ASCII";
    // For pure ASCII text the two forms are the same bytes, so a file does not show which of them
    // wrote it.
    EXPECT_EQ(*crypto.AESEncryption("plain"), *crypto.AESEncryption_Unicode("plain"));
}

TEST(CryptoTest, AnyBytesDecipherToExactlyWhatWasEnciphered) {
    Crypto crypto = Testing::TestCrypto();
    std::mt19937 random(7);
    // 15, 16 and 17 straddle the block size: with padding they fill 16, 32 and 32 bytes. The fixed
    // seed gives the same bytes in each run.
    for (size_t size : {0, 1, 15, 16, 17, 255, 4096}) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        auto sealed = crypto.AESEncryption_Unicode(bytes);
        ASSERT_TRUE(sealed) << size;
        EXPECT_EQ(crypto.Decipher(*sealed), bytes) << size;
    }
}

TEST(CryptoTest, BytesThatAreNotUtf8ReadOnlyInTheAsciiForm) {
    Crypto crypto = Testing::TestCrypto();
    auto sealed = crypto.AESEncryption_Unicode("Ren\xE9");  // a Latin-1 byte
    ASSERT_TRUE(sealed);
    // Refusing, rather than replacing, in the UTF-8 form is what lets a caller notice and fall
    // back to the ASCII form.
    EXPECT_FALSE(crypto.AESDecryption_Unicode(*sealed));
    EXPECT_EQ(crypto.AESDecryption(*sealed), "Ren?");
}

TEST(CryptoTest, DamagedInputGivesNothing) {
    Crypto crypto = Testing::TestCrypto();
    // These 38 characters pad to 48 bytes, or 64 Base64 characters. Cutting four leaves 60, which
    // is 45 bytes and not a whole number of blocks.
    std::string good = *crypto.AESEncryption_Unicode("a profile of a few blocks, long enough");
    std::string cases[] = {
        "not base64!",
        "abc",                                // not a multiple of four
        "QUJD=A==",                           // padding in the middle
        good.substr(0, good.size() - 4),      // a cut block
        "QUJDREVGR0g=",                       // eight bytes: not a whole block
        "",
    };
    for (const std::string& c : cases) {
        EXPECT_FALSE(crypto.AESDecryption_Unicode(c)) << c;
        EXPECT_FALSE(crypto.AESDecryption(c)) << c;
        EXPECT_FALSE(crypto.Decipher(c)) << c;
    }
    // The added line ends make 67 characters, so they must be dropped before the multiple-of-four
    // check.
    std::string wrapped = good.substr(0, 8) + "\n" + good.substr(8) + "\r\n";
    EXPECT_TRUE(crypto.AESDecryption_Unicode(wrapped)) << "line breaks in Base64 are skipped";
    EXPECT_FALSE(Crypto{}.AESEncryption_Unicode("x")) << "no settings, no cipher";
}

// The same key and iv with the openssl command line, in both directions.
class OpensslInteropTest : public ::testing::Test {
protected:
    Testing::ProgramResult Openssl(const std::vector<std::string>& extra) {
        // -K and -iv take hex and bypass password derivation, so there is no salt in the output
        // and it can match the game's byte for byte; -a selects Base64.
        std::vector<std::string> args = {"enc", "-aes-256-cbc", "-K", Testing::Hex(crypto.key), "-iv",
                                         Testing::Hex(crypto.iv), "-a"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Testing::RunProgram("/usr/bin/openssl", args);
    }
    Velorin::Crypto crypto = Testing::TestCrypto();
    Testing::TempDataDir dir{"openssl"};
    std::string plain = "{\"playerData\":{\"n\":\"Zo\xC3\xAB\",\"b\":\"\\u0001\\u0015\"},\"musicOn\":false}";
};

TEST_F(OpensslInteropTest, OpensslReadsWhatTheGameWrites) {
    auto in = dir.path() / "ours.txt", out = dir.path() / "plain.txt";
    Testing::WriteAll(in, *crypto.AESEncryption_Unicode(plain));
    // -A tells openssl to expect the Base64 on a single line, as the game writes it.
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
    // The first newline is not the last character, so there is more than one line.
    EXPECT_NE(theirs.find('\n'), theirs.size() - 1) << "wrapped over several lines";
    EXPECT_EQ(crypto.AESDecryption_Unicode(theirs), plain + std::string(200, ' '));
    r = Openssl({"-A", "-in", in.string(), "-out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string oneLine = Testing::ReadAll(out);
    while (!oneLine.empty() && oneLine.back() == '\n') oneLine.pop_back();
    EXPECT_EQ(oneLine, *crypto.AESEncryption_Unicode(plain + std::string(200, ' '))) << "the same bytes exactly";
}

}  // namespace
