#pragma once

#include "viewmodel/ports/FrameHost.h"
#include "views/pages/BrowsePageFrame.h"

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The content frame of the main page: a registry of the pages it can show, by name, and the
// page on screen, over the StackView of the main page's markup. A navigation leaves the page
// shown, asks the markup to put the new page's markup in its place (pageRequested, handled at
// once by the StackView's replace), hands the page its parameter and starts its load. One page
// at a time; a page left is destroyed by the StackView. UI thread only.
class Frame : public QObject, public ViewModel::Ports::FrameHost {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main page")
    Q_PROPERTY(QQuickItem* stackView READ stackView WRITE setStackView NOTIFY stackViewChanged)
    Q_PROPERTY(QString currentPageName READ CurrentPageName NOTIFY currentPageChanged)
    Q_PROPERTY(bool paneOverlay READ IsPaneOverlay WRITE setPaneOverlay NOTIFY paneOverlayChanged)

public:
    explicit Frame(QObject* parent = nullptr);
    ~Frame() override;

    // The page's markup under the name the view models navigate by ("DashboardPage").
    void RegisterPage(const QString& pageName, const QUrl& markup);
    bool IsRegistered(const QString& pageName) const { return pages.contains(pageName); }

    QQuickItem* stackView() const { return stack; }
    void setStackView(QQuickItem* view);
    void setPaneOverlay(bool overlay);

    // FrameHost
    bool Navigate(const QString& pageName, const QVariant& parameter) override;
    QString CurrentPageName() const override;
    bool IsPaneOverlay() const override { return paneOverlay; }
    void ClosePane() override { Q_EMIT closePaneRequested(); }

    // The page shown, or null; the registered name it was opened under.
    BrowsePageFrame* CurrentPage() const { return current; }
    QString CurrentRegisteredName() const { return currentName; }
    bool IsEmpty() const { return !current; }

Q_SIGNALS:
    void stackViewChanged();
    void currentPageChanged();
    void paneOverlayChanged();
    // The markup replaces the page on screen with this markup before the handler returns.
    void pageRequested(const QUrl& markup);
    void closePaneRequested();
    // The page shown has ended its load (its answer is on screen, or it failed); not for a
    // page that was left before.
    void pageLoaded();

private:
    QCoro::Task<> LoadShown(BrowsePageFrame* page);

    QHash<QString, QUrl> pages;
    QPointer<QQuickItem> stack;
    QPointer<BrowsePageFrame> current;
    QString currentName;
    bool paneOverlay = false;
};

} // namespace Corvane::Views
