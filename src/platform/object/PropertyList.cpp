/*
 * Reads and writes stored property lists: a run of entries, each a property name, one space and a
 * value whose width follows from the property's declared type, with words little-endian.
 * _SetProperties reads entries through ListReader, finds each name through the object's class
 * record and calls its setter. While a list is applied, its object sits on a stack, so
 * RefreshAfterPropertyChange defers that object's refreshes to one run when the list ends.
 * PropertyListWriter builds entries in the encoding ListReader reads.
 */
#include "platform/object/PropertyList.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace platform {

namespace {

std::size_t ValueWidth(PropertyType type)
{
    switch (type) {
    case PropertyType::Boolean:
    case PropertyType::FontUnits:
        return 1;
    case PropertyType::Integer:
    case PropertyType::Color:
    case PropertyType::Single:
    case PropertyType::String:
    case PropertyType::ButtonFrameStyle:
        return 4;
    }
    // Reached only for a value outside the enumeration; ReadValue then takes four bytes and fails
    // on the type.
    return 4;
}

// Assembles four bytes, least significant first: 2C 01 00 00 reads as 300. The caller passes
// exactly four bytes.
std::uint32_t ReadWord(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

class ListReader {
public:
    ListReader(const Object& object, std::string_view list)
        : object_(object)
        , list_(list)
    {
    }

    [[nodiscard]] bool AtEnd() const { return offset_ == list_.size(); }

    // Reads the entry at the current offset and returns its property and value.
    std::pair<const PropertyDecl*, PropertyValue> Next()
    {
        entryOffset_ = offset_;
        // A name runs up to the first space, so a name that contains a space cannot be stored.
        const std::size_t space = list_.find(' ', offset_);
        if (space == std::string_view::npos)
            Fail("an entry at offset " + std::to_string(entryOffset_) + " has no space after its name");
        name_ = std::string(list_.substr(offset_, space - offset_));
        offset_ = space + 1;

        const PropertyDecl* property = object_.classRecord().FindProperty(name_);
        if (!property)
            Fail(Entry() + " names no property of class " + object_.classRecord().Name());
        return {property, ReadValue(property->type)};
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const
    {
        throw PropertyListException("Stored property list for " + object_.classRecord().Name() +
                                    " cannot be read: " + reason + ".");
    }

    [[nodiscard]] std::string Entry() const
    {
        return "the entry \"" + name_ + "\" at offset " + std::to_string(entryOffset_);
    }

    std::string_view Take(std::size_t width)
    {
        // Comparing against the bytes left, rather than adding width to the offset, means a string
        // length word of 0xFFFFFFFF fails cleanly instead of wrapping.
        const std::size_t left = list_.size() - offset_;
        if (width > left)
            Fail(Entry() + " runs past the end of the list (" + std::to_string(width) + " bytes needed, " +
                 std::to_string(left) + " left)");
        const std::string_view bytes = list_.substr(offset_, width);
        offset_ += width;
        return bytes;
    }

    PropertyValue ReadValue(PropertyType type)
    {
        const std::string_view bytes = Take(ValueWidth(type));
        switch (type) {
        case PropertyType::Boolean: {
            const auto byte = static_cast<unsigned char>(bytes[0]);
            if (byte > 1)
                Fail(Entry() + " holds the Boolean byte " + std::to_string(byte) + ", which is neither 0 nor 1");
            return byte == 1;
        }
        case PropertyType::FontUnits:
            // One unsigned byte, so stored font units range from 0 to 255.
            return static_cast<std::int32_t>(static_cast<unsigned char>(bytes[0]));
        case PropertyType::Integer:
        case PropertyType::ButtonFrameStyle:
            return static_cast<std::int32_t>(ReadWord(bytes));
        case PropertyType::Color:
            return ReadWord(bytes);
        case PropertyType::Single:
            return std::bit_cast<float>(ReadWord(bytes));
        case PropertyType::String:
            // A String value is a four-byte length followed by that many bytes, taken as a second
            // piece.
            return std::string(Take(ReadWord(bytes)));
        }
        Fail(Entry() + " has a type the reader does not know");
    }

    const Object& object_;
    std::string_view list_;
    std::size_t offset_ = 0;
    std::size_t entryOffset_ = 0;
    std::string name_;
};

// An object whose stored list is being applied, with the refresh it is owed once the list is done.
struct ListInProgress {
    const Object* object;
    std::function<void()> refresh;
};

// Innermost last.
std::vector<ListInProgress>& ListsInProgress()
{
    static std::vector<ListInProgress> lists;
    return lists;
}

void FinishList()
{
    // The refresh is moved out before pop_back destroys the entry, and the entry is popped before
    // the call. A refresh that applies another list, or changes this object's properties,
    // therefore sees this list finished.
    const std::function<void()> refresh = std::move(ListsInProgress().back().refresh);
    ListsInProgress().pop_back();
    if (refresh)
        refresh();
}

} // namespace

void _SetProperties(const Ref<Object>& object, std::string_view list)
{
    // Checked before anything is pushed, so a nil object leaves the stack of lists untouched.
    if (!object)
        throw NilObjectException("Stored properties were applied to a nil object.");
    ListReader reader(*object, list);
    // Each setter's refresh would redo the whole widget; one at the end shows every entry.
    ListsInProgress().push_back({object.get(), {}});
    try {
        while (!reader.AtEnd()) {
            const auto [property, value] = reader.Next();
            property->set(*object, value);
        }
    } catch (...) {
        // The entries applied before the failure stay applied, and shown.
        FinishList();
        // Calling FinishList on both paths keeps pushes and pops paired, so a failing list never
        // leaves its object marked as in progress.
        throw;
    }
    FinishList();
}

void RefreshAfterPropertyChange(const Object& object, const std::function<void()>& refresh)
{
    auto& lists = ListsInProgress();
    // Searches innermost first, so an object being applied at two levels defers to the innermost
    // list, and only the first refresh asked for is kept.
    const auto applying = std::find_if(lists.rbegin(), lists.rend(),
                                       [&object](const ListInProgress& list) { return list.object == &object; });
    if (applying == lists.rend())
        refresh();
    else if (!applying->refresh)
        applying->refresh = refresh;
}

void PropertyListWriter::Name(std::string_view name)
{
    bytes_.append(name);
    bytes_.push_back(' ');
}

// Little-endian, as ReadWord expects: 300 is written as 2C 01 00 00.
void PropertyListWriter::Word(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

PropertyListWriter& PropertyListWriter::Boolean(std::string_view name, bool value)
{
    Name(name);
    bytes_.push_back(value ? '\x01' : '\x00');
    return *this;
}

PropertyListWriter& PropertyListWriter::Integer(std::string_view name, std::int32_t value)
{
    Name(name);
    Word(static_cast<std::uint32_t>(value));
    return *this;
}

PropertyListWriter& PropertyListWriter::Color(std::string_view name, std::uint32_t value)
{
    Name(name);
    Word(value);
    return *this;
}

PropertyListWriter& PropertyListWriter::Single(std::string_view name, float value)
{
    Name(name);
    // Stores the float's bit pattern, which ReadValue turns back into the float with bit_cast.
    Word(std::bit_cast<std::uint32_t>(value));
    return *this;
}

PropertyListWriter& PropertyListWriter::String(std::string_view name, std::string_view value)
{
    Name(name);
    // The length is the count of bytes, not of characters.
    Word(static_cast<std::uint32_t>(value.size()));
    bytes_.append(value);
    return *this;
}

PropertyListWriter& PropertyListWriter::FontUnits(std::string_view name, std::uint8_t value)
{
    Name(name);
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

} // namespace platform
