// Stored property lists applied to an object of each class the main window is made of, made as the
// window's creation code makes it, in a window that then opens. The first byte picks the class, the
// rest is the list. A list may be rejected, but only with a RuntimeException.
#include "FuzzedClasses.h"

#include "platform/object/FailureReport.h"
#include "platform/object/PropertyList.h"
#include "platform/object/RuntimeException.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

// Always built with AddressSanitizer. Fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// Qt fills caches as it goes, so libFuzzer checks for leaks after many inputs: quietly.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace {

// Makes one object of the picked class in CreateControls, or applies the list to itself when the
// pick is Window.
class FuzzWindow : public platform::Window {
public:
    FuzzWindow(const platform::ClassRecord& picked, std::string_view list)
        : picked_(picked)
        , list_(list)
    {
    }

protected:
    void CreateControls() override
    {
        if (&picked_ == &Window::Record())
            return;
        const platform::Ref<platform::Object> object = New(picked_);
        if (auto* control = dynamic_cast<platform::RectControl*>(object.get()))
            control->Constructor();
        else
            platform::RuntimeCheckCast<platform::UDPSocket>(object)->Constructor();
        _AddControl("Fuzzed", object);
        platform::_SetProperties(object, list_);
    }

    void Layout() override
    {
        if (&picked_ == &Window::Record())
            platform::_SetProperties(shared_from_this(), list_);
    }

private:
    const platform::ClassRecord& picked_;
    std::string_view list_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "property_list_fuzzer";
    static char* argv[] = {name, nullptr};
    // Never destroyed, as in the program: process-wide objects may own widgets until the end.
    new QApplication(argc, argv);
    platform::SetOperatorMessagesEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const platform::ClassRecord& picked = FuzzedClasses[data[0] % FuzzedClasses.size()]();
    const std::string_view list(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const auto window = std::make_shared<FuzzWindow>(picked, list);
        window->Constructor();
    } catch (const platform::RuntimeException&) {
    } catch (const std::exception& escaped) {
        std::fprintf(stderr, "%s escaped from a list for %s: %s\n", typeid(escaped).name(), picked.Name().c_str(),
                     escaped.what());
        std::abort();
    }
    platform::ReleaseOpenWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
