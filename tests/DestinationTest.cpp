/*
 * Checks how Destination::Parse turns "address:port" text into an address or a host name plus a
 * port, and how Destination::Resolve then picks an address from a name lookup answer. Two tables
 * of rows drive two parameterised tests. Accepted rows give the expected result, and refused rows
 * give a reason phrase that the thrown SocketException's message must contain. The message must
 * also contain the input in quotes. Resolve is fed a QHostInfo built by hand, so no test here
 * makes a real lookup.
 */
#include "platform/network/Destination.h"
#include "platform/network/SocketException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// One row per input text. `name` becomes the test's name through the generator at
// INSTANTIATE_TEST_SUITE_P, so it must be unique and made only of letters, digits and underscores.
struct DestinationCase {
    const char* name;
    std::string text;
    // Set for a usable destination: its address, or the host name as the resolver is to be asked
    // for it. Otherwise `reason` is part of the error message.
    const char* target;
    // Checked only for accepted rows; refused rows leave it 0.
    quint16 port;
    // nullptr for accepted rows; otherwise a phrase searched for as a substring of the error
    // message.
    const char* reason;
};

// Found by argument-dependent lookup, so gtest shows the quoted input on failure instead of the
// struct's raw bytes; the row name is already in the test name.
void PrintTo(const DestinationCase& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

// Empty fixture; it only ties TEST_P to the DestinationCase parameter type.
class DestinationParse : public testing::TestWithParam<DestinationCase> {};

// Fragments of Destination's error messages matched as substrings, so rewording a message there
// means changing the phrase here too.
constexpr const char* NoPort = "it has no port";
constexpr const char* NoAddress = "it has no address";
constexpr const char* BadPort = "is not a whole number from 1 to 65535";
constexpr const char* BadIPv4 = "is not a valid IPv4 address";
constexpr const char* BadIPv6 = "is not a valid IPv6 address";
constexpr const char* NoHost = "names no host to send to";
constexpr const char* BadName = "is not a valid host name";
constexpr const char* UnknownZone = "names no network interface of this machine";

// Labels of 63, 63, 63 and 61 letters: the longest name a name server can be asked for.
const std::string LongestName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                                std::string(61, 'd');
// 63+1+63+1+63+1+61 = 253 characters, and 254 with the dot, which is still accepted while "a" +
// LongestName (254, no dot) is refused. Both strings are defined before the table in this file, so
// the c_str() pointers stored in it point to built strings.
const std::string LongestNameAndDot = LongestName + ".";

// Accepted rows come first with a non-null target, and refused rows follow with nullptr. Host
// names are expected folded to the form the resolver is asked for: capitals lowered, full-width
// letters made ASCII, other scripts turned into "xn--" names. A bare IPv6 text splits at its last
// colon, so "::1:5000" gives address "::1" and port 5000, and "::1" alone is refused as an address
// with no port.
const DestinationCase destinationCases[] = {
    {"ipv4", "127.0.0.1:5000", "127.0.0.1", 5000, nullptr},
    {"ipv4_highest", "255.255.255.254:9", "255.255.255.254", 9, nullptr},
    {"ipv6_bare_splits_at_last_colon", "::1:5000", "::1", 5000, nullptr},
    {"ipv6_in_brackets", "[::1]:5000", "::1", 5000, nullptr},
    {"ipv6_long_bare", "2001:db8::7:1001", "2001:db8::7", 1001, nullptr},
    {"ipv6_mapped_ipv4", "[::ffff:127.0.0.1]:9", "::ffff:127.0.0.1", 9, nullptr},
    {"white_space_around_both_parts", " \t127.0.0.1 \t: 5000\n", "127.0.0.1", 5000, nullptr},
    {"white_space_around_brackets", "  [::1]  :5000", "::1", 5000, nullptr},
    {"port_1", "127.0.0.1:1", "127.0.0.1", 1, nullptr},
    {"port_65535", "127.0.0.1:65535", "127.0.0.1", 65535, nullptr},
    {"port_leading_zeros_read_as_decimal", "127.0.0.1:0080", "127.0.0.1", 80, nullptr},
    {"host_name", "localhost : 7", "localhost", 7, nullptr},
    {"host_name_in_capitals", "LocalHost:7", "localhost", 7, nullptr},
    {"host_name_in_full_width_letters", "\uFF4C\uFF4F\uFF43\uFF41\uFF4C\uFF48\uFF4F\uFF53\uFF54:7", "localhost", 7,
     nullptr},
    {"international_host_name", "b\u00FCcher.example:7", "xn--bcher-kva.example", 7, nullptr},
    {"host_name_with_digits", "1e100.example:7", "1e100.example", 7, nullptr},
    {"host_name_of_253_characters", LongestName + ":7", LongestName.c_str(), 7, nullptr},
    {"host_name_of_253_characters_and_the_final_dot", LongestNameAndDot + ":7", LongestNameAndDot.c_str(), 7, nullptr},
    // Digits of other scripts are letters of a name where letters stand beside them.
    {"arabic_indic_digits_in_a_name", "\u0661\u0662\u0667.example:7", "xn--9hbcp.example", 7, nullptr},
    {"ipv6_zone_by_name", "[fe80::1%lo]:7", "fe80::1%lo", 7, nullptr},
    {"ipv6_zone_by_index", "fe80::1%1:7", "fe80::1%1", 7, nullptr},

    {"empty", "", nullptr, 0, "no \":\" between address and port"},
    {"no_colon", "127.0.0.1", nullptr, 0, "no \":\" between address and port"},
    {"colon_only", ":", nullptr, 0, NoPort},
    {"empty_port", "127.0.0.1:", nullptr, 0, NoPort},
    {"blank_port", "127.0.0.1:  ", nullptr, 0, NoPort},
    {"empty_address", ":5000", nullptr, 0, NoAddress},
    {"blank_address", " \t:5000", nullptr, 0, NoAddress},
    {"port_0", "127.0.0.1:0", nullptr, 0, BadPort},
    {"port_65536", "127.0.0.1:65536", nullptr, 0, BadPort},
    {"port_70000", "127.0.0.1:70000", nullptr, 0, BadPort},
    {"port_that_overflows_64_bits", "127.0.0.1:18446744073709551617", nullptr, 0, BadPort},
    {"port_negative", "127.0.0.1:-1", nullptr, 0, BadPort},
    {"port_with_plus", "127.0.0.1:+5", nullptr, 0, BadPort},
    {"port_fraction", "127.0.0.1:1.5", nullptr, 0, BadPort},
    {"port_letters", "127.0.0.1:abc", nullptr, 0, BadPort},
    {"port_digits_then_letters", "127.0.0.1:50a0", nullptr, 0, BadPort},
    {"port_space_inside", "127.0.0.1:50 00", nullptr, 0, BadPort},
    {"port_hexadecimal", "127.0.0.1:0x10", nullptr, 0, BadPort},
    {"port_arabic_indic_digits", "127.0.0.1:\u0661\u0662\u0663", nullptr, 0, BadPort},
    {"port_full_width_digits", "127.0.0.1:\uFF15\uFF10\uFF10\uFF10", nullptr, 0, BadPort},
    {"port_circled_digit", "127.0.0.1:\u2464", nullptr, 0, BadPort},
    {"port_superscript_digits", "127.0.0.1:\u2078\u2070", nullptr, 0, BadPort},
    {"ipv4_number_above_255", "300.1.1.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_three_numbers", "1.2.3:5000", nullptr, 0, BadIPv4},
    {"ipv4_two_numbers", "127.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_one_number", "2130706433:5000", nullptr, 0, BadIPv4},
    {"ipv4_hexadecimal", "0x7f.0.0.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_leading_zero", "127.0.0.01:5000", nullptr, 0, BadIPv4},
    {"ipv4_five_numbers", "1.2.3.4.5:5000", nullptr, 0, BadIPv4},
    {"ipv4_trailing_dot", "1.2.3.4.:5000", nullptr, 0, BadIPv4},
    {"ipv4_octal", "0177.0.0.1:5000", nullptr, 0, BadIPv4},
    // Texts that the resolver would fold into numeric forms are judged as what they become.
    {"full_width_dotted_quad", "\uFF11\uFF10.\uFF11\uFF10.\uFF10.\uFF13:1001", nullptr, 0, BadIPv4},
    {"full_width_two_numbers", "\uFF11\uFF12\uFF17.\uFF11:5000", nullptr, 0, BadIPv4},
    {"full_width_hexadecimal", "\uFF10\uFF58\uFF17\uFF46.\uFF11:5000", nullptr, 0, BadIPv4},
    {"circled_numbers", "\u2469.\u2469.\uFF10.\uFF13:1001", nullptr, 0, BadIPv4},
    {"one_full_width_digit", "1\uFF127.0.0.1:5000", nullptr, 0, BadIPv4},
    {"mathematical_bold_digits", "\U0001D7CF\U0001D7D0\U0001D7D5.0.0.1:5000", nullptr, 0, BadIPv4},
    {"ideographic_full_stops", "127\u30020\u30020\u30021:5000", nullptr, 0, BadIPv4},
    {"dotted_quad_with_a_soft_hyphen", "127.0.0.1\u00AD:5000", nullptr, 0, BadIPv4},
    // Digits of any script and dots read as an address, whatever a name server would say for them.
    {"arabic_indic_dotted_quad", "\u0661\u0660.\u0661\u0660.\u0660.\u0663:1001", nullptr, 0, BadIPv4},
    {"extended_arabic_indic_dotted_quad", "\u06F1\u06F0.\u06F1\u06F0.\u06F0.\u06F3:1001", nullptr, 0, BadIPv4},
    {"devanagari_two_numbers", "\u0967\u0968\u096D.\u0967:5000", nullptr, 0, BadIPv4},
    {"arabic_indic_with_ideographic_full_stops", "\u0661\u0662\u0667\u3002\u0660\uFF61\u0660\uFF0E\u0661:5000",
     nullptr, 0, BadIPv4},
    {"arabic_indic_with_a_final_dot", "\u0661\u0662\u0667.\u0661.:5000", nullptr, 0, BadIPv4},
    // The resolver reads a final dot as the root, and the rest as the address it stands for.
    {"hexadecimal_short_form_and_a_final_dot", "0x7f.1.:5000", nullptr, 0, BadIPv4},
    {"hexadecimal_and_a_final_dot", "0x7f.0.0.1.:5000", nullptr, 0, BadIPv4},
    {"full_width_hexadecimal_and_a_final_dot", "\uFF10\uFF58\uFF17\uFF46.\uFF11\uFF0E:5000", nullptr, 0, BadIPv4},
    {"host_name_with_a_space", "local host:7", nullptr, 0, BadName},
    {"host_name_with_an_empty_label", "a..example:7", nullptr, 0, BadName},
    {"host_name_label_of_64_letters", std::string(64, 'a') + ".example:7", nullptr, 0, BadName},
    {"host_name_starting_with_a_hyphen", "-a.example:7", nullptr, 0, BadName},
    {"host_name_of_254_characters", "a" + LongestName + ":7", nullptr, 0, BadName},
    {"full_width_colons", "\uFF1A\uFF1A\uFF11:5000", nullptr, 0, BadName},
    {"ipv6_alone_without_port", "::1", nullptr, 0, BadIPv6},
    {"ipv6_two_double_colons", "1::2::3:5000", nullptr, 0, BadIPv6},
    {"ipv6_unclosed_bracket", "[::1:5000", nullptr, 0, BadIPv6},
    {"ipv4_in_brackets", "[127.0.0.1]:5000", nullptr, 0, BadIPv6},
    {"ipv6_full_width_in_brackets", "[\uFF1A\uFF1A\uFF11]:5000", nullptr, 0, BadIPv6},
    {"ipv6_full_width_digit", "::\uFF11:5000", nullptr, 0, BadIPv6},
    // A zone that names no interface would be dropped on sending, and the address used without it.
    {"ipv6_unknown_zone", "::1%nosuchif:5000", nullptr, 0, UnknownZone},
    {"ipv6_unknown_zone_in_brackets", "[fe80::1%nosuchif]:5000", nullptr, 0, UnknownZone},
    {"ipv6_unknown_zone_index", "[fe80::1%99999]:5000", nullptr, 0, UnknownZone},
    {"unspecified_ipv4", "0.0.0.0:5000", nullptr, 0, NoHost},
    {"unspecified_ipv6", "[::]:5000", nullptr, 0, NoHost},
    {"unspecified_mapped", "[::ffff:0.0.0.0]:5000", nullptr, 0, NoHost},
};

} // namespace

// An accepted row must fill exactly one of address and hostName, and which one is decided by
// whether the expected target is itself an address.
TEST_P(DestinationParse, GivesAddressOrHostNameAndPortOrNamesTheTextAndTheReason)
{
    const DestinationCase& row = GetParam();
    if (row.target) {
        const Destination destination = Destination::Parse(row.text);
        // Every target is ASCII, so Latin-1 conversion is exact. A target that QHostAddress cannot
        // read, such as "localhost", is taken as a host name.
        const QHostAddress address(QString::fromLatin1(row.target));
        // Here the target is a host name, such as "localhost", so hostName must match it and no
        // address may be set.
        if (address.isNull()) {
            EXPECT_EQ(destination.hostName.toStdString(), row.target);
            EXPECT_TRUE(destination.address.isNull()) << destination.address.toString().toStdString();
        } else {
            EXPECT_EQ(destination.address, address) << destination.address.toString().toStdString();
            EXPECT_TRUE(destination.hostName.isEmpty()) << destination.hostName.toStdString();
        }
        // The port is checked in both branches and must match the row, e.g. 80 for the text
        // "0080".
        EXPECT_EQ(destination.port, row.port);
        return;
    }
    // Only a SocketException counts as a refusal; any other exception escapes and fails the test.
    try {
        const Destination destination = Destination::Parse(row.text);
        // One of the two parts printed is empty, so this shows whichever one Parse filled.
        FAIL() << "accepted as " << destination.address.toString().toStdString()
               << destination.hostName.toStdString() << " port " << destination.port;
    } catch (const SocketException& error) {
        const std::string message = error.Message();
        // The raw input is searched for, whitespace included, so the message must repeat the text
        // byte for byte, e.g. " \t:5000" in quotes.
        EXPECT_NE(message.find("\"" + row.text + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
    }
}

// Each row's name becomes the suffix of its test's name, so a failure points to the row.
INSTANTIATE_TEST_SUITE_P(Texts, DestinationParse, testing::ValuesIn(destinationCases),
                         [](const testing::TestParamInfo<DestinationCase>& test) { return test.param.name; });

// Name look-ups take C strings; a zero byte must not cut a host name short into another one.
TEST(DestinationParse, ZeroByteInTheAddressIsNotCutShort)
{
    using namespace std::string_literals;
    // The "s" literal keeps the zero byte, giving 23 characters. A plain char literal would stop
    // at "localhost", and Parse would see a valid name instead of one to refuse.
    const std::string text = "localhost\0.example:5000"s;
    try {
        const Destination destination = Destination::Parse(text);
        FAIL() << "accepted as " << destination.address.toString().toStdString()
               << destination.hostName.toStdString();
    } catch (const SocketException& error) {
        // Only the reason is looked for here; the quoted-text check of the table test is not
        // repeated.
        EXPECT_NE(error.Message().find(BadName), std::string::npos) << error.Message();
    }
}

namespace {

// One canned lookup answer: its error code, its addresses in order, and what Resolve must make of
// them.
struct AnswerCase {
    const char* name;
    QHostInfo::HostInfoError error;
    // Order matters, because Resolve takes the first entry.
    std::vector<const char*> addresses;
    // The address taken, or nullptr when the answer is refused for `reason`.
    const char* address;
    const char* reason;
};

// Prints the row name, since the rows hold no input text.
void PrintTo(const AnswerCase& row, std::ostream* out)
{
    *out << row.name;
}

class DestinationResolve : public testing::TestWithParam<AnswerCase> {};

const AnswerCase answerCases[] = {
    {"one_address", QHostInfo::NoError, {"127.0.0.1"}, "127.0.0.1", nullptr},
    {"first_of_several", QHostInfo::NoError, {"::1", "127.0.0.1"}, "::1", nullptr},
    {"host_not_found", QHostInfo::HostNotFound, {}, nullptr, "cannot be resolved: Host not found"},
    {"no_address", QHostInfo::NoError, {}, nullptr, "cannot be resolved"},
    // Host files that block names point them at 0.0.0.0, which would send to this host itself.
    {"unspecified_ipv4", QHostInfo::NoError, {"0.0.0.0", "127.0.0.1"}, nullptr, NoHost},
    {"unspecified_ipv6", QHostInfo::NoError, {"::"}, nullptr, NoHost},
    {"unspecified_mapped", QHostInfo::NoError, {"::ffff:0.0.0.0"}, nullptr, NoHost},
};

} // namespace

// Parses a fixed host name text first, so Resolve starts from a hostName with no address, then
// hands it the built answer.
TEST_P(DestinationResolve, TakesTheFirstAddressFoundOrNamesTheTextAndTheReason)
{
    const AnswerCase& row = GetParam();
    QHostInfo answer;
    answer.setError(row.error);
    if (row.error != QHostInfo::NoError)
        answer.setErrorString(QStringLiteral("Host not found"));
    QList<QHostAddress> addresses;
    for (const char* address : row.addresses)
        addresses.append(QHostAddress(QString::fromLatin1(address)));
    answer.setAddresses(addresses);

    // The same text goes to both Parse and Resolve, and the error message must quote both the
    // whole text and the host name within it.
    const std::string text = "blocked.example:7";
    Destination destination = Destination::Parse(text);
    if (row.address) {
        destination.Resolve(text, answer);
        EXPECT_EQ(destination.address, QHostAddress(QString::fromLatin1(row.address)))
            << destination.address.toString().toStdString();
        // Resolve keeps the port that Parse read.
        EXPECT_EQ(destination.port, 7);
        return;
    }
    try {
        destination.Resolve(text, answer);
        FAIL() << "took " << destination.address.toString().toStdString();
    } catch (const SocketException& error) {
        EXPECT_NE(error.Message().find("\"" + text + "\""), std::string::npos) << error.Message();
        // The host name must be quoted on its own, apart from the full text, so a reader sees
        // which name failed.
        EXPECT_NE(error.Message().find("\"blocked.example\""), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find(row.reason), std::string::npos) << error.Message();
    }
}

// Names each test after its answer row, as the Texts suite does for input rows.
INSTANTIATE_TEST_SUITE_P(Answers, DestinationResolve, testing::ValuesIn(answerCases),
                         [](const testing::TestParamInfo<AnswerCase>& test) { return test.param.name; });
