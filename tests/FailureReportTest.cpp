/*
 * Checks how a failure raised as a SocketException is reported. It must appear as exactly one line
 * on stderr with control, format and line-break characters escaped, as the same text for the
 * operator, and as the raw message to the failure observer. A second test compares the text
 * layer's own table of format characters with the toolkit's Unicode categories.
 */
#include "platform/network/SocketException.h"
#include "platform/object/FailureReport.h"
#include "platform/object/Text.h"

#include <QChar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

struct ReportLineCase {
    const char* name;
    std::string message;
    // The message as the report line shows it.
    std::string shown;
};

void PrintTo(const ReportLineCase& row, std::ostream* out)
{
    *out << row.name;
}

class ReportLine : public testing::TestWithParam<ReportLineCase> {
protected:
    void TearDown() override
    {
        // These hooks are global, so they are reset to keep later tests from writing into this
        // test's vectors or showing operator messages.
        SetOperatorMessenger({});
        SetOperatorMessagesEnabled(false);
        SetFailureObserver({});
    }
};

TEST_P(ReportLine, IsOneLineOnStderrAndTheOperatorIsShownTheSameText)
{
    const ReportLineCase& row = GetParam();
    std::vector<std::string> shownToOperator;
    SetOperatorMessenger([&](const std::string& text) { shownToOperator.push_back(text); });
    SetOperatorMessagesEnabled(true);
    std::string observed;
    // The observer gets the message unescaped, which is compared with what was raised.
    SetFailureObserver([&](const std::string&, const std::string& message) { observed = message; });

    testing::internal::CaptureStderr();
    ReportFailedHandler(std::make_exception_ptr(SocketException(row.message)));
    const std::string written = testing::internal::GetCapturedStderr();

    // The program's prefix and the exception's class name come before the shown message.
    EXPECT_EQ(written, "Velkantor Debugger: SocketException: " + row.shown + "\n");
    // After escaping, the only line break left is the final one.
    EXPECT_EQ(std::ranges::count(written, '\n'), 1);
    EXPECT_EQ(shownToOperator, std::vector<std::string>{"SocketException: " + row.shown});
    EXPECT_EQ(observed, row.message) << "tests watch the failure as it was raised";
}

// 32,767 characters on each side of a line break check that escaping holds at that length.
const std::string LongField(32767, 'a');

INSTANTIATE_TEST_SUITE_P(
    Messages, ReportLine,
    testing::Values(
        ReportLineCase{"Plain", "Cannot send to \"10.10.0.3:70000\": no such port.",
                       "Cannot send to \"10.10.0.3:70000\": no such port."},
        ReportLineCase{"LineFeed", "Cannot send to \"10.10.0.3\n:1001\".", "Cannot send to \"10.10.0.3\\n:1001\"."},
        ReportLineCase{"CarriageReturnLineFeed", "a\r\nb", "a\\r\\nb"},
        ReportLineCase{"Tab", "a\tb", "a\\tb"},
        ReportLineCase{"TerminalEscape", "\x1B[2Jgone", "\\x1B[2Jgone"},
        ReportLineCase{"ZeroByte", std::string("a\0b", 3), "a\\x00b"},
        ReportLineCase{"Delete", "a\x7F", "a\\x7F"},
        ReportLineCase{"NextLineControl", "a\xC2\x85z", "a\\u0085z"},
        ReportLineCase{"RightToLeftOverride", "Cannot send to \"\xE2\x80\xAE" "10.10.0.3\".",
                       "Cannot send to \"\\u202E10.10.0.3\"."},
        ReportLineCase{"IsolatesAndArabicLetterMark", "\xE2\x81\xA6" "a\xD8\x9C" "b\xE2\x81\xA9",
                       "\\u2066a\\u061Cb\\u2069"},
        ReportLineCase{"ZeroWidthCharactersAndByteOrderMark", "1\xE2\x80\x8B" "0\xE2\x80\x8D" "1\xE2\x81\xA0\xEF\xBB\xBF",
                       "1\\u200B0\\u200D1\\u2060\\uFEFF"},
        ReportLineCase{"TagBeyondTheBasicPlane", "a\xF3\xA0\x80\x81z", "a\\U000E0001z"},
        ReportLineCase{"OverlongOrCutShortFormsStayAsTheyAre", "\xE0\x80\xAE|\xC1\x8D|\xE2\x80",
                       "\xE0\x80\xAE|\xC1\x8D|\xE2\x80"},
        ReportLineCase{"BytesAbove127StayAsTheyAre", "Gr\xC3\xBC\xC3\x9F\x65 \xC2\xA0\xFF\xC2",
                       "Gr\xC3\xBC\xC3\x9F\x65 \xC2\xA0\xFF\xC2"},
        ReportLineCase{"BackslashStays", "C:\\n", "C:\\n"},
        ReportLineCase{"LongestFieldWithALineBreak", LongField + "\n" + LongField, LongField + "\\n" + LongField}),
    [](const testing::TestParamInfo<ReportLineCase>& param) { return std::string(param.param.name); });

// The text layer keeps its own table; it must say what the toolkit's Unicode data says, or name
// characters that data does not know yet.
TEST(FormatCharacters, AreExactlyUnicodesCategoryCf)
{
    // Every code point up to U+10FFFF, the last one Unicode defines.
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const QChar::Category category = QChar::category(codePoint);
        if (category == QChar::Other_Format) {
            EXPECT_TRUE(IsFormatCharacter(codePoint)) << std::hex << "U+" << static_cast<unsigned>(codePoint);
        } else if (category != QChar::Other_NotAssigned) {
            EXPECT_FALSE(IsFormatCharacter(codePoint)) << std::hex << "U+" << static_cast<unsigned>(codePoint);
        }
    }
}

} // namespace
