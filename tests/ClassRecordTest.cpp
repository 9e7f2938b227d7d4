/*
 * Exercises the object model: class records found by name and linked to their bases, checked
 * casts, property lookup through a record, event delegates that call a bound method, and the
 * capture of thrown exceptions. Animal, Dog and Puppy form a three-level hierarchy. Puppy has no
 * record of its own and so reports Dog's; it shows that a delegate bound to Dog::Bark dispatches
 * virtually.
 */
#include "platform/object/Delegate.h"
#include "platform/object/ExceptionHelper.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Animal : public Object {
public:
    static const ClassRecord& Record()
    {
        // Built once, on the first call. The base pointer links Animal's record to Object's, and
        // the factory lets RuntimeNewObject make instances from the record alone.
        static const ClassRecord record("Animal", &Object::Record(),
                                        {StoredProperty("Legs", PropertyType::Integer, &Animal::legs)},
                                        [] { return std::make_shared<Animal>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

    std::int32_t legs = 4;
};

class Dog : public Animal {
public:
    static const ClassRecord& Record()
    {
        // Declares no properties of its own; the property lookup below still finds Legs on a Dog's
        // record, through its base.
        static const ClassRecord record("Dog", &Animal::Record(), {}, [] { return std::make_shared<Dog>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

    virtual void Bark(const Ref<Animal>& sender)
    {
        heard = sender;
        ++barks;
    }
    Ref<Animal> heard;
    int barks = 0;
};

class Puppy : public Dog {
public:
    void Bark(const Ref<Animal>& sender) override
    {
        Dog::Bark(sender);
        ++yips;
    }
    int yips = 0;
};

} // namespace

TEST(RuntimeCheckCast, GivesTheSameObjectNilForNilAndFailsForAnotherClass)
{
    const Ref<Object> dog = RuntimeNewObject(Dog::Record());
    EXPECT_EQ(RuntimeCheckCast<Animal>(dog).get(), dog.get());
    EXPECT_EQ(RuntimeCheckCast<Dog>(nullptr), nullptr);
    EXPECT_THROW((void)RuntimeCheckCast<Dog>(RuntimeNewObject(Animal::Record())), IllegalCastException);
}

TEST(ClassRecord, OnceBuiltIsFoundByNameAndHasWhatItsBasesDeclare)
{
    const ClassRecord& dog = Dog::Record();
    // Calling Dog::Record first builds Dog's record and, through its base argument, Animal's; the
    // lookups here rely on both being built.
    EXPECT_EQ(FindClass("Dog"), &dog);
    EXPECT_EQ(FindClass("Animal"), &Animal::Record());
    EXPECT_EQ(FindClass("Cat"), nullptr);

    EXPECT_TRUE(dog.IsA(dog));
    EXPECT_TRUE(dog.IsA(Animal::Record()));
    EXPECT_TRUE(dog.IsA(Object::Record()));
    EXPECT_FALSE(Animal::Record().IsA(dog));

    const Ref<Object> made = RuntimeNewObject(dog);
    // An upper-case name still finds the Legs property, so the lookup ignores case.
    const PropertyDecl* legs = made->classRecord().FindProperty("LEGS");
    ASSERT_NE(legs, nullptr);
    legs->set(*made, std::int32_t{3});
    EXPECT_EQ(RuntimeCheckCast<Animal>(made)->legs, 3);
}

TEST(Delegate, RaisedEventCallsTheBoundMethodVirtuallyWithTheSender)
{
    auto puppy = std::make_shared<Puppy>();
    auto sender = std::make_shared<Animal>();
    sender->AddEventHandler(2, RuntimeCreateDelegate(&Dog::Bark, Ref<Dog>(puppy), "( Animal )", 1));

    sender->RaiseEvent(2);
    // Event 15 has no handler, so raising it calls nothing and the counts stay at one.
    sender->RaiseEvent(15);

    EXPECT_EQ(puppy->heard, sender);
    EXPECT_EQ(puppy->barks, 1);
    EXPECT_EQ(puppy->yips, 1);
    EXPECT_TRUE(sender->HasEventHandler(2));
    EXPECT_FALSE(sender->HasEventHandler(15));
}

TEST(Delegate, TargetThatIsGoneRaisesNilObjectExceptionAndCallsNothing)
{
    auto sender = std::make_shared<Animal>();
    {
        auto dog = std::make_shared<Dog>();
        // The delegate does not keep its target alive: once the dog goes out of scope, raising the
        // event throws NilObjectException instead of calling.
        sender->AddEventHandler(2, RuntimeCreateDelegate(&Dog::Bark, dog, "( Animal )", 1));
    }
    EXPECT_THROW(sender->RaiseEvent(2), NilObjectException);
}

TEST(CallFunctionWithExceptionHandling, HasThreeOutcomes)
{
    // No throw gives nil. A NilObjectException comes back captured with its class name and
    // message, while the std::runtime_error below passes through uncaught.
    EXPECT_EQ(CallFunctionWithExceptionHandling([] {}), nullptr);

    const std::exception_ptr taken =
        CallFunctionWithExceptionHandling([] { throw NilObjectException("gone"); });
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(DescribeException(taken).className, "NilObjectException");
    EXPECT_EQ(DescribeException(taken).message, "gone");

    EXPECT_THROW((void)CallFunctionWithExceptionHandling([] { throw std::runtime_error("not ours"); }),
                 std::runtime_error);
}
