import QtQuick
import QtWebEngine
import Corvane.Views

// Server web content drawn by the web engine, inside its sandbox. The content gets an
// off-the-record profile and no channel to the app; it loads from its own https host only;
// links and windows to other hosts go to the system browser; downloads and every permission
// are refused.
WebEngineView {
    id: view
    objectName: "webContentEngine"

    property url address

    url: address

    WebContentNavigation {
        id: navigation
        address: view.address
    }

    profile: WebEngineProfile {
        offTheRecord: true
        httpCacheType: WebEngineProfile.MemoryHttpCache
        persistentCookiesPolicy: WebEngineProfile.NoPersistentCookies
        onDownloadRequested: function(download) { download.cancel() }
    }

    // Other schemes would reach the desktop's handlers past the navigation rules.
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes

    onNavigationRequested: function(request) {
        if (navigation.allow(request.url, request.isMainFrame))
            request.accept()
        else
            request.reject()
    }
    onNewWindowRequested: function(request) { navigation.openWindow(request.requestedUrl) }
    onFeaturePermissionRequested: function(securityOrigin, feature) {
        view.grantFeaturePermission(securityOrigin, feature, false)
    }
    onRegisterProtocolHandlerRequested: function(request) { request.reject() }
    onFileSystemAccessRequested: function(request) { request.reject() }
    onSelectClientCertificate: function(selection) { selection.selectNone() }
}
