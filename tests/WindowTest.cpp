/*
 * Opens ProbeWindow by its registered class name and checks four things: the order of its startup
 * steps, lookup of its controls, reuse of the open window and release on close. A last test checks
 * the error for an unknown class name. ProbeWindow records in steps each hook it runs and each
 * open event of its Probe controls, and the first test compares that list with the expected
 * sequence.
 */
#include "platform/object/Delegate.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/Window.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Probe : public Control {
public:
    static const ClassRecord& Record()
    {
        static const ClassRecord record("Probe", &Control::Record(), {}, [] { return std::make_shared<Probe>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }
};

class ProbeWindow : public Window {
public:
    static const ClassRecord& Record()
    {
        static const ClassRecord record("Test.ProbeWindow", &Window::Record(), {},
                                        [] { return std::make_shared<ProbeWindow>(); });
        return record;
    }
    const ClassRecord& classRecord() const override { return Record(); }

    void Opened(const Ref<Control>& sender) { steps.push_back("Open " + std::to_string(sender->Index())); }

    std::vector<std::string> steps;

protected:
    void CreateControls() override
    {
        steps.push_back("CreateControls");
        // The delegate is bound to this window's shared pointer, so Opened records into this
        // ProbeWindow's steps.
        const auto self = std::static_pointer_cast<ProbeWindow>(shared_from_this());
        // Indices are added out of order, so the expected "Open 2", "Open 0", "Open 1" shows that
        // events follow the order of adding, while the lookups in the first test go by the Index
        // value.
        for (const std::int32_t index : {2, 0, 1}) {
            const Ref<Control> probe = RuntimeCheckCast<Control>(New(Probe::Record()));
            probe->SetIndex(index);
            _AddControl("Probe", probe);
            probe->AddEventHandler(Control::OpenEvent,
                                   RuntimeCreateDelegate(&ProbeWindow::Opened, self, "( Control )", 1));
        }
    }
    void Layout() override { steps.push_back("Layout"); }
    void Event_Open() override { steps.push_back("Event_Open"); }
};

} // namespace


TEST(Window, RaisesItsEventsInOrderAndFindsControlsByNameAndIndex)
{
    (void)ProbeWindow::Record();
    // Record is touched first so its ClassRecord exists before the window is opened by that name.
    const Ref<Window> window = OpenImplicitWindow("Test.ProbeWindow");

    EXPECT_EQ(RuntimeCheckCast<ProbeWindow>(window)->steps,
              (std::vector<std::string>{"CreateControls", "Layout", "Open 2", "Open 0", "Open 1", "Event_Open"}));
    EXPECT_TRUE(window->Widget()->isVisible());
    for (const std::int32_t index : {0, 1, 2}) {
        // Controls were added as "Probe", so this lowercase lookup expects names to match
        // regardless of case.
        const auto probe = RuntimeCheckCast<Control>(window->_ControlByNameIndex("probe", index));
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->Index(), index);
        EXPECT_EQ(probe->Window(), window);
    }
    EXPECT_EQ(window->_ControlByNameIndex("Probe", 3), nullptr);
    EXPECT_EQ(window->_ControlByName("Missing"), nullptr);
    // Opening the same class name again is expected to return the window already open.
    EXPECT_EQ(OpenImplicitWindow("Test.ProbeWindow"), window);
}

TEST(Window, ClosingReleasesTheWindow)
{
    (void)ProbeWindow::Record();
    std::weak_ptr<Window> held = OpenImplicitWindow("Test.ProbeWindow");
    ASSERT_EQ(_GetImplicitWindow("Test.ProbeWindow"), held.lock());

    held.lock()->Widget()->close();
    // QTRY_VERIFY keeps processing events until the window is released, since close need not
    // release it at once.
    QTRY_VERIFY(held.expired());
    EXPECT_EQ(_GetImplicitWindow("Test.ProbeWindow"), nullptr);
}

TEST(Window, UnknownClassNameRaises)
{
    EXPECT_THROW((void)OpenImplicitWindow("No.Such"), RuntimeException);
}
