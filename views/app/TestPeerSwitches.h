#pragma once

#include "api/services/AppServices.h"

namespace Corvane::Views {

// The test switches that point the app's services at loopback peers, read from the
// environment: CORVANE_TEST_CA_FILE (the CA bundle HTTPS trusts instead of the system store,
// and XMPP beside it),
// CORVANE_TEST_RESOLVE ("name:port:address", comma-separated, the names that lead to the
// peers) and CORVANE_TEST_XMPP_SERVER ("address:port", where the XMPP login goes; one without
// a port is ignored). With none set the options are the app's own defaults.
class TestPeerSwitches {
public:
    static Api::AppServices::Options servicesOptions();
};

} // namespace Corvane::Views
