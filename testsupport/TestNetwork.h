#pragma once

// Programs that open the main window, send datagrams or resolve host names run only inside the
// private network namespace of scripts/in-test-network.sh, recognised by 10.10.0.3 being a local
// address there. Elsewhere this prints that the script named should be used and ends the process.
void RequireTestNetwork(const char* script);
