/*
 * Implements the application class's record and version setter, and keeps the registered
 * application object in a function-local static that registering nil clears.
 */
#include "platform/run/Application.h"

namespace platform {

namespace {
Ref<Object>& RegisteredAppObject()
{
    // Built on first call, so no other file's static initialiser can reach it before it exists.
    static Ref<Object> application;
    return application;
}
} // namespace

const ClassRecord& Application::Record()
{
    // Object is the parent record, and the factory builds a plain Application whose versions are
    // all zero.
    static const ClassRecord record("Application", &Object::Record(), {},
                                    [] { return std::make_shared<Application>(); });
    return record;
}

const ClassRecord& Application::classRecord() const
{
    return Record();
}

void Application::_x_SetVersionData(std::int32_t major, std::int32_t minor, std::int32_t bug,
                                    std::int32_t nonRelease, std::int32_t stage, const std::string& longVersion,
                                    const std::string& shortVersion, const std::string& packageInfo)
{
    majorVersion_ = major;
    minorVersion_ = minor;
    bugVersion_ = bug;
    nonReleaseVersion_ = nonRelease;
    stageCode_ = stage;
    longVersion_ = longVersion;
    shortVersion_ = shortVersion;
    packageInfo_ = packageInfo;
}

void RuntimeRegisterAppObject(const Ref<Object>& application)
{
    RegisteredAppObject() = application;
}

Ref<Object> _GetAppObject()
{
    return RegisteredAppObject();
}

} // namespace platform
