#include "platform/network/Destination.h"
#include "platform/network/SocketException.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

struct DestinationCase {
    const char* name;
    std::string text;
    // Set for a usable destination; otherwise `reason` is part of the error message.
    const char* address;
    quint16 port;
    const char* reason;
};

void PrintTo(const DestinationCase& row, std::ostream* out)
{
    *out << '"' << row.text << '"';
}

class DestinationParse : public testing::TestWithParam<DestinationCase> {};

constexpr const char* NoPort = "it has no port";
constexpr const char* NoAddress = "it has no address";
constexpr const char* BadPort = "is not a whole number from 1 to 65535";
constexpr const char* BadIPv4 = "is not a valid IPv4 address";
constexpr const char* BadIPv6 = "is not a valid IPv6 address";
constexpr const char* NoHost = "names no host to send to";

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
    {"ipv4_number_above_255", "300.1.1.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_three_numbers", "1.2.3:5000", nullptr, 0, BadIPv4},
    {"ipv4_two_numbers", "127.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_one_number", "2130706433:5000", nullptr, 0, BadIPv4},
    {"ipv4_hexadecimal", "0x7f.0.0.1:5000", nullptr, 0, BadIPv4},
    {"ipv4_leading_zero", "127.0.0.01:5000", nullptr, 0, BadIPv4},
    {"ipv4_five_numbers", "1.2.3.4.5:5000", nullptr, 0, BadIPv4},
    {"ipv4_trailing_dot", "1.2.3.4.:5000", nullptr, 0, BadIPv4},
    {"ipv6_alone_without_port", "::1", nullptr, 0, BadIPv6},
    {"ipv6_two_double_colons", "1::2::3:5000", nullptr, 0, BadIPv6},
    {"ipv6_unclosed_bracket", "[::1:5000", nullptr, 0, BadIPv6},
    {"ipv4_in_brackets", "[127.0.0.1]:5000", nullptr, 0, BadIPv6},
    {"unspecified_ipv4", "0.0.0.0:5000", nullptr, 0, NoHost},
    {"unspecified_ipv6", "[::]:5000", nullptr, 0, NoHost},
    {"unspecified_mapped", "[::ffff:0.0.0.0]:5000", nullptr, 0, NoHost},
    {"host_name_that_does_not_resolve", "no-such-host.invalid:5000", nullptr, 0, "cannot be resolved"},
};

} // namespace

TEST_P(DestinationParse, GivesAddressAndPortOrNamesTheTextAndTheReason)
{
    const DestinationCase& row = GetParam();
    if (row.address) {
        const Destination destination = Destination::Parse(row.text);
        EXPECT_EQ(destination.address, QHostAddress(QString::fromLatin1(row.address)))
            << destination.address.toString().toStdString();
        EXPECT_EQ(destination.port, row.port);
        return;
    }
    try {
        const Destination destination = Destination::Parse(row.text);
        FAIL() << "accepted as " << destination.address.toString().toStdString() << " port " << destination.port;
    } catch (const SocketException& error) {
        const std::string message = error.Message();
        EXPECT_NE(message.find("\"" + row.text + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DestinationParse, testing::ValuesIn(destinationCases),
                         [](const testing::TestParamInfo<DestinationCase>& test) { return test.param.name; });

TEST(DestinationParse, ResolvesAHostName)
{
    const Destination destination = Destination::Parse("localhost : 7");
    EXPECT_TRUE(destination.address.isLoopback()) << destination.address.toString().toStdString();
    EXPECT_EQ(destination.port, 7);
}

// Name look-ups take C strings; a zero byte must not cut a host name short into another one.
TEST(DestinationParse, ZeroByteInTheAddressIsNotCutShort)
{
    using namespace std::string_literals;
    const std::string text = "localhost\0.example:5000"s;
    try {
        const Destination destination = Destination::Parse(text);
        FAIL() << "accepted as " << destination.address.toString().toStdString();
    } catch (const SocketException& error) {
        EXPECT_NE(error.Message().find("cannot be resolved"), std::string::npos) << error.Message();
    }
}
