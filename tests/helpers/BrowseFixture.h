#pragma once

#include "api/services/AppServices.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/BrowseCase.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/support/FakeCatalogueServer.h"
#include "viewmodel/ActivePageModel.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Tests {

// The members and set-up steps the browse view-model tests share: the fake catalogue server,
// app services of each case's own and the navigation rig on them.
class BrowseFixture : public QObject {
protected:
    // Starts the server and names it as the catalogue; false when it did not start.
    bool startCatalogue()
    {
        if (!m_server.start())
            return false;
        useCatalogue({&m_server});
        return true;
    }

    void prepareCase() { prepareBrowseCase(m_services, m_server); }

    // A rig whose page view model in that slot is a real one of type T, on that active page
    // when one is given; the server forgets the set-up's requests.
    template <typename T, typename Slot>
    void useRealPage(const QString& pageName, Slot slot, std::optional<Common::ActivePageName> page = {})
    {
        m_rig = rigWithReal<T>(m_server, pageName, slot);
        if (page)
            m_rig->vm->ActivePage()->SetActivePage(*page);
        m_server.clearRequests();
    }

    // The rig goes before the services it was built on.
    void endCase()
    {
        m_rig.reset();
        m_services.reset();
    }

    QList<QByteArray> targets() const { return stampedTargets(m_server); }

    FakeCatalogueServer m_server;
    std::optional<Api::AppServices> m_services;
    std::unique_ptr<NavigationTestRig> m_rig;
};

} // namespace Corvane::Tests
