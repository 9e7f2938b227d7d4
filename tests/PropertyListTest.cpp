/*
 * Tests _SetProperties, which reads a property list into an object's stored properties, and
 * PropertyListWriter, which builds one. As the expected strings show, an entry is a property name,
 * one space, then the value. Integer, Color, Single and ButtonFrameStyle values take four
 * little-endian bytes, Boolean and FontUnits take one, and String takes a four-byte length
 * followed by that many bytes. Sample's ClassRecord chains to Base's, so the reader must also find
 * Hops, which only Base declares.
 */
#include "platform/object/PropertyList.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

// A small class family carrying one property of every stored type, one declared in the base.
class Base : public Object {
public:
    // The function-local static builds the record once, on the first call, and every later call
    // returns the same object.
    static const ClassRecord& Record()
    {
        static const ClassRecord record("Base", &Object::Record(),
                                        {StoredProperty("Hops", PropertyType::Integer, &Base::hops)});
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

    std::int32_t hops = 0;
};

class Sample : public Base {
public:
    static const ClassRecord& Record()
    {
        static const ClassRecord record(
            "Sample", &Base::Record(),
            {StoredProperty("MultiLine", PropertyType::Boolean, &Sample::flag),
             StoredProperty("Paint", PropertyType::Color, &Sample::colour),
             StoredProperty("Size", PropertyType::Single, &Sample::size),
             StoredProperty("Caption", PropertyType::String, &Sample::caption),
             StoredProperty("Unit", PropertyType::FontUnits, &Sample::unit),
             StoredProperty("Style", PropertyType::ButtonFrameStyle, &Sample::style)});
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

    // Each default differs from the values the tests write, so an entry that was not applied shows
    // as its default.
    bool flag = false;
    std::uint32_t colour = 0;
    float size = -1.0F;
    std::string caption = "unset";
    std::int32_t unit = -1;
    std::int32_t style = -1;
};

// Builds a string byte by byte, so zero bytes stay in it.
std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string bytes;
    for (const unsigned value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

} // namespace

TEST(PropertyListReader, ReadsEveryTypeAndAValueThatBeginsWithASpace)
{
    auto sample = std::make_shared<Sample>();
    // The first value byte of Hops is 0x20, a space, so the reader must take exactly one space
    // after the name; read little-endian, it gives 32. The names multiline and PAINT show that
    // names match whatever their case. Style's four 0xFF bytes read as -1.
    const std::string list = "Hops " + Bytes({0x20, 0, 0, 0}) + "multiline " + Bytes({1}) + "PAINT " +
                             Bytes({0xFF, 0xFF, 0xFF, 0}) + "Size " + Bytes({0, 0, 0x80, 0x3F}) + "Caption " +
                             Bytes({3, 0, 0, 0}) + "a b" + "Unit " + Bytes({0}) + "Style " +
                             Bytes({0xFF, 0xFF, 0xFF, 0xFF});

    _SetProperties(sample, list);

    EXPECT_EQ(sample->hops, 32);
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->colour, 0x00FFFFFFU);
    EXPECT_EQ(sample->size, 1.0F);
    EXPECT_EQ(sample->caption, "a b");
    EXPECT_EQ(sample->unit, 0);
    EXPECT_EQ(sample->style, -1);
}

TEST(PropertyListReader, EmptyTextAndLowestIntegerAndEmptyList)
{
    auto sample = std::make_shared<Sample>();
    // An empty list applies nothing and raises nothing.
    _SetProperties(sample, "");
    EXPECT_EQ(sample->caption, "unset");

    // A length of 0 gives an empty caption. Bytes 00 00 00 80 give the lowest 32-bit integer,
    // written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    _SetProperties(sample, "Caption " + Bytes({0, 0, 0, 0}) + "Hops " + Bytes({0, 0, 0, 0x80}));
    EXPECT_EQ(sample->caption, "");
    EXPECT_EQ(sample->hops, -2147483647 - 1);
}

TEST(PropertyListReader, NilObjectRaisesNilObjectException)
{
    // A null object raises even though the list itself is well formed.
    EXPECT_THROW(_SetProperties(nullptr, "Hops " + Bytes({1, 0, 0, 0})), NilObjectException);
}

struct MalformedList {
    const char* name;
    std::string list;
    const char* mustMention;
    bool endsList = false; // a list that ends inside an entry has nothing after it
};

class MalformedListTest : public testing::TestWithParam<MalformedList> {};

TEST_P(MalformedListTest, RaisesAClearErrorAndAppliesNothingAfterIt)
{
    const MalformedList& row = GetParam();
    auto sample = std::make_shared<Sample>();
    const std::string good = "Hops " + Bytes({7, 0, 0, 0});
    const std::string after = "Unit " + Bytes({2});
    // The bad entry starts right after the good one.
    const std::string list = good + row.list + (row.endsList ? "" : after);

    try {
        _SetProperties(sample, list);
        FAIL() << "no exception for " << row.name;
    } catch (const PropertyListException& error) {
        EXPECT_NE(std::strstr(error.what(), row.mustMention), nullptr) << error.what();
        // Offset 9 is where the bad entry starts: "Hops " is 5 bytes and its value is 4 more.
        EXPECT_NE(std::strstr(error.what(), "offset 9"), nullptr) << error.what();
    }
    // Hops still holding 7 shows that entries before the error stay applied, and Unit still
    // holding -1 shows that nothing after the error was applied.
    EXPECT_EQ(sample->hops, 7);
    EXPECT_EQ(sample->unit, -1);
}

// Colour is no property of Sample, whose colour is named Paint. A count of 0xFFFFFFFF asks for far
// more than the 3 bytes that follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedListTest,
    testing::Values(MalformedList{"UnknownName", "Colour " + Bytes({0, 0, 0, 0}), "Colour"},
                    MalformedList{"NameWithoutSpace", "Paint", "no space", true},
                    MalformedList{"BooleanTwo", "MultiLine " + Bytes({2}), "neither 0 nor 1"},
                    MalformedList{"TruncatedInteger", "Hops " + Bytes({1, 2}), "runs past the end", true},
                    MalformedList{"TruncatedCount", "Caption " + Bytes({5, 0}), "runs past the end", true},
                    MalformedList{"CountPastEnd", "Caption " + Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "abc",
                                  "runs past the end", true},
                    MalformedList{"EmptyName", " " + Bytes({1}), "names no property"}),
    [](const testing::TestParamInfo<MalformedList>& param) { return std::string(param.param.name); });

TEST(PropertyListWriter, EncodesEachTypeLittleEndian)
{
    // Take returns the text built so far. 0.0F encodes as four zero bytes, and "Send" follows its
    // length 4.
    const std::string list = PropertyListWriter()
                                 .Integer("Hops", 32)
                                 .Boolean("Visible", true)
                                 .Color("BackColor", 0x00FFFFFF)
                                 .Single("TextSize", 0.0F)
                                 .String("Caption", "Send")
                                 .FontUnits("TextUnit", 0)
                                 .Take();
    EXPECT_EQ(list, "Hops " + Bytes({0x20, 0, 0, 0}) + "Visible " + Bytes({1}) + "BackColor " +
                        Bytes({0xFF, 0xFF, 0xFF, 0}) + "TextSize " + Bytes({0, 0, 0, 0}) + "Caption " +
                        Bytes({4, 0, 0, 0}) + "Send" + "TextUnit " + Bytes({0}));
}
