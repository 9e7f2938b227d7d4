/*
 * Gives the runtime the record getters of Window1, Window1PopupMenu1, Window1Label3 and
 * Window1UDPSocket1Wrapper, in that order.
 */
#include "window/ClassInitializers.h"

#include "window/Window1.h"
#include "window/Window1Label3.h"
#include "window/Window1PopupMenu1.h"
#include "window/Window1UDPSocket1Wrapper.h"

namespace window {

std::vector<platform::QtRuntime::ClassInitializer> ClassInitializers()
{
    return {&Window1::Record, &Window1PopupMenu1::Record, &Window1Label3::Record, &Window1UDPSocket1Wrapper::Record};
}

} // namespace window
