/*
 * Declares the application object and the process-wide slot that holds it. The version values are
 * filled by one call to _x_SetVersionData and read back through getters that return the stored
 * members. The menu bar is a shared reference that SetMenuBar can replace at any time.
 * RuntimeRegisterAppObject stores the object that _GetAppObject later returns.
 */
#pragma once

#include "platform/object/ClassRecord.h"
#include "platform/widgets/MenuBar.h"

#include <cstdint>
#include <string>

namespace platform {

// The application object: version data and the application's menu bar.
class Application : public Object {
public:
    static const ClassRecord& Record();
    // Returns the same static record as Record, so a call through an Object reference names
    // Application.
    [[nodiscard]] const ClassRecord& classRecord() const override;

    // Sets the eight version values at once; they are read-only afterwards.
    void _x_SetVersionData(std::int32_t major, std::int32_t minor, std::int32_t bug, std::int32_t nonRelease,
                           std::int32_t stage, const std::string& longVersion, const std::string& shortVersion,
                           const std::string& packageInfo);

    // All five integers read 0 until _x_SetVersionData is called.
    [[nodiscard]] std::int32_t MajorVersion() const noexcept { return majorVersion_; }
    [[nodiscard]] std::int32_t MinorVersion() const noexcept { return minorVersion_; }
    [[nodiscard]] std::int32_t BugVersion() const noexcept { return bugVersion_; }
    [[nodiscard]] std::int32_t NonReleaseVersion() const noexcept { return nonReleaseVersion_; }
    [[nodiscard]] std::int32_t StageCode() const noexcept { return stageCode_; }
    // Refers to the member itself, so it shows the value of any later _x_SetVersionData call and
    // lasts as long as the Application.
    [[nodiscard]] const std::string& LongVersion() const noexcept { return longVersion_; }
    [[nodiscard]] const std::string& ShortVersion() const noexcept { return shortVersion_; }
    [[nodiscard]] const std::string& PackageInfo() const noexcept { return packageInfo_; }

    [[nodiscard]] const Ref<platform::MenuBar>& MenuBar() const noexcept { return menuBar_; }
    void SetMenuBar(const Ref<platform::MenuBar>& menuBar) { menuBar_ = menuBar; }

private:
    std::int32_t majorVersion_ = 0;
    std::int32_t minorVersion_ = 0;
    std::int32_t bugVersion_ = 0;
    std::int32_t nonReleaseVersion_ = 0;
    std::int32_t stageCode_ = 0;
    std::string longVersion_;
    std::string shortVersion_;
    std::string packageInfo_;
    Ref<platform::MenuBar> menuBar_;
};

// The registered application object; the framework holds it for the rest of the run.
void RuntimeRegisterAppObject(const Ref<Object>& application);
// Nil until an application is registered, and again after ResetProcessState.
[[nodiscard]] Ref<Object> _GetAppObject();

} // namespace platform
