/*
 * Checks how the footer and dashboard banner controls turn server information and a window size
 * into a source, a visibility and a height. SetBannerInfo configures the control, and later
 * resizes of the window state compute the height again while the control is active. The window is
 * scripted, so resizes arrive synchronously and results are compared right after each call. The
 * device family comes from the local settings, which a test sets before it creates the control.
 * Further tests cover calls made from change handlers during configuring and the lifetime of the
 * window subscription.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/ScriptedWindowState.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/views/BannerInfo.h"
#include "views/banner/DashboardDialogControl.h"
#include "views/banner/FooterDialogControl.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QSizeF>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Common::DeviceFamily;
using Corvane::Common::DialogType;
using Corvane::Common::LocalSettings;
using Corvane::Tests::BannerInfo;
using Corvane::Tests::ScriptedWindowState;

static const QString g_home = Corvane::Tests::useTemporaryHome();

// Qt Test columns carry their values through the meta-type system, which has to know the
// enumeration.
Q_DECLARE_METATYPE(DeviceFamily)

namespace {

// Keeps an absent height apart from a height of 0: an invalid QVariant gives no value, while
// QVariant(0) gives 0. The rows on which height wins depend on this difference.
std::optional<int> height(const QVariant& value)
{
    return value.isValid() ? std::optional<int>(value.toInt()) : std::nullopt;
}

// Whether the control shows and the room it takes in a layout.
void verifyShown(const DialogControl& control, double expectedHeight)
{
    // A failing QCOMPARE returns from this helper only. The test is marked as failed, but its
    // caller goes on with the next step.
    QCOMPARE(control.DialogControlVisibility(), Visibility::Visible);
    QVERIFY(control.isVisible());
    QCOMPARE(control.DialogControlHeight(), expectedHeight);
    QCOMPARE(control.implicitHeight(), expectedHeight);
    QVERIFY(control.IsDialogActive());
}

// A cleared control is as hidden as a new one but differs in staying active, so later resizes
// still reach it and must not bring the banner back.
void verifyCleared(const DialogControl& control)
{
    QCOMPARE(control.DialogControlVisibility(), Visibility::Collapsed);
    QVERIFY(!control.isVisible());
    QCOMPARE(control.implicitHeight(), 0.0);
    QVERIFY(control.IsDialogActive());
}

// A footer banner that sizes itself by a scripted window of the given size.
struct FooterInWindow {
    FooterInWindow(double width, double height)
    {
        // The size is set before the control gets the window, so the control never sees the
        // scripted window without it.
        window.resize(width, height);
        control.SetWindowState(&window);
    }
    void set(const std::shared_ptr<Corvane::Types::ClientInfo::DialogInfo>& info)
    {
        // The family passed here is DESKTOP even in the phone test, which changes only the stored
        // family. The banner stays hidden there all the same, so this argument alone does not
        // decide whether a footer shows.
        control.SetBannerInfo(DialogType::FOOTER_INFO, info, DeviceFamily::DESKTOP);
    }
    // Declared before the control, so the control is destroyed first and can end its subscription
    // on a window that still exists.
    ScriptedWindowState window;
    FooterDialogControl control;
};

} // namespace

class TestDialogControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Some tests store MOBILE or TABLET, and the stored family lasts beyond them, so each row
    // starts from DESKTOP again.
    void init() { LocalSettings::SetDeviceFamily(DeviceFamily::DESKTOP); }

    void newControlIsHiddenAndIgnoresResizes()
    {
        FooterInWindow f(1280, 700);
        QVERIFY(!f.control.CurrentDialogInfo());
        QCOMPARE(f.control.DialogControlVisibility(), Visibility::Collapsed);
        QCOMPARE(f.control.DialogControlSource(), QString(""));
        QCOMPARE(f.control.DialogControlHeight(), 0.0);
        QVERIFY(!f.control.IsDialogActive());
        QVERIFY(!f.control.isVisible());
        QCOMPARE(f.control.implicitHeight(), 0.0);
        // The window is tall enough for a server height, but a control that was never given a
        // banner is inactive and ignores the resize.
        f.window.resize(1280, 900);
        QCOMPARE(f.control.DialogControlHeight(), 0.0);
    }

    // Each row: the server's heights, the window heights (the first when the banner is set,
    // the others one resize each) and the banner height after each.
    void footerHeights_data()
    {
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<QVariant>("customHeight");
        QTest::addColumn<QVariant>("inAppHeight");
        QTest::addColumn<QList<int>>("windowHeights");
        QTest::addColumn<QList<double>>("expected");
        // The limit itself counts as high enough: 700 gives 120, 599 gives 86 and 600 gives 120
        // again. It is not the dashboard's ratio, since 599 is well over three times 120 and still
        // falls back to 86.
        QTest::newRow("server height from 600 high windows, else 86")
            << DeviceFamily::DESKTOP << QVariant(120) << QVariant() << QList<int>{700, 599, 600}
            << QList<double>{120, 86, 120};
        QTest::newRow("no height is 86 at any window height")
            << DeviceFamily::DESKTOP << QVariant() << QVariant() << QList<int>{700, 2000, 300}
            << QList<double>{86, 86, 86};
        QTest::newRow("in-app height counts without a custom size")
            << DeviceFamily::DESKTOP << QVariant() << QVariant(200) << QList<int>{700} << QList<double>{200};
        // Only a positive in-app height is used, so 0 and the -5 of the next row both end at 86.
        QTest::newRow("in-app height 0 is none")
            << DeviceFamily::DESKTOP << QVariant() << QVariant(0) << QList<int>{700} << QList<double>{86};
        QTest::newRow("negative in-app height is none")
            << DeviceFamily::DESKTOP << QVariant() << QVariant(-5) << QList<int>{700} << QList<double>{86};
        // The in-app height is looked at only when the custom one is absent. A custom 0 is
        // present, so the 200 is passed over, and as 0 is no usable height the result is 86.
        QTest::newRow("custom size 0 wins over in-app 200")
            << DeviceFamily::DESKTOP << QVariant(0) << QVariant(200) << QList<int>{700} << QList<double>{86};
        QTest::newRow("negative server height counts as none")
            << DeviceFamily::DESKTOP << QVariant(-50) << QVariant() << QList<int>{700} << QList<double>{86};
        QTest::newRow("tablet is sized as desktop")
            << DeviceFamily::TABLET << QVariant(120) << QVariant() << QList<int>{700, 599} << QList<double>{120, 86};
    }
    void footerHeights()
    {
        QFETCH(DeviceFamily, family);
        QFETCH(QVariant, customHeight);
        QFETCH(QVariant, inAppHeight);
        QFETCH(QList<int>, windowHeights);
        QFETCH(QList<double>, expected);
        // Stored before the control exists and passed to SetBannerInfo as well, so both sources of
        // the family agree in these rows.
        LocalSettings::SetDeviceFamily(family);
        FooterInWindow f(1280, windowHeights.first());
        const BannerInfo banner{QStringLiteral("https://banners.example/footer"), height(customHeight),
                                height(inAppHeight)};
        f.control.SetBannerInfo(DialogType::FOOTER_INFO, banner.footer(), family);
        QCOMPARE(f.control.DialogControlSource(), QStringLiteral("https://banners.example/footer"));
        // The first round checks the height that SetBannerInfo itself computed. Each later round
        // resizes once and checks the height that the resize left.
        for (qsizetype i = 0; i < windowHeights.size(); ++i) {
            if (i > 0)
                f.window.resize(1280, windowHeights[i]);
            verifyShown(f.control, expected[i]);
        }
    }

    void footerOnPhoneKeepsTheSourceAndStaysHidden()
    {
        LocalSettings::SetDeviceFamily(DeviceFamily::MOBILE);
        FooterInWindow f(400, 800);
        f.set(BannerInfo{QStringLiteral("https://banners.example/f"), 120}.footer());
        // The source is taken over although nothing is shown, so it alone does not tell whether a
        // banner is visible.
        QCOMPARE(f.control.DialogControlSource(), QStringLiteral("https://banners.example/f"));
        QCOMPARE(f.control.DialogControlVisibility(), Visibility::Collapsed);
        QCOMPARE(f.control.DialogControlHeight(), 0.0);
        QVERIFY(!f.control.IsDialogActive());
        QVERIFY(!f.control.isVisible());
        // Turning the phone to landscape changes nothing, because a footer hidden for this reason
        // is also inactive.
        f.window.resize(800, 400);
        QCOMPARE(f.control.DialogControlHeight(), 0.0);
    }

    // Each row: window sizes (the first when the banner is set, the others one resize each)
    // and the banner height after each; the dashboard banner shows on every family.
    void dashboardHeights_data()
    {
        QTest::addColumn<DeviceFamily>("family");
        QTest::addColumn<QVariant>("customHeight");
        QTest::addColumn<QList<QSizeF>>("windowSizes");
        QTest::addColumn<QList<double>>("expected");
        // The window must be at least three times as high as the banner: for 300 that is 900, so
        // 899 gives 86 and 900 gives 300. The third size shows that the height also falls back
        // when the window shrinks.
        QTest::newRow("server height from three times as high windows, else 86")
            << DeviceFamily::DESKTOP << QVariant(300) << QList<QSizeF>{{1280, 899}, {1280, 900}, {1280, 899}}
            << QList<double>{86, 300, 86};
        QTest::newRow("no height is 86") << DeviceFamily::DESKTOP << QVariant() << QList<QSizeF>{{1280, 2000}}
                                         << QList<double>{86};
        // At 1000 by 900 the ratio would allow 300, but landscape comes first and gives 0. At 900
        // by 1000 the window is portrait and 1000 is at least 900, so 300 applies. At 400 by 899
        // it is portrait too, but one short of 900, so the height is 86.
        QTest::newRow("phone in landscape is 0, in portrait the ratio rule")
            << DeviceFamily::MOBILE << QVariant(300) << QList<QSizeF>{{1000, 900}, {900, 1000}, {400, 899}}
            << QList<double>{0, 300, 86};
        // The height of 900 would meet the ratio for 300, so the 0 can only come from equal sides
        // being treated as landscape.
        QTest::newRow("square phone counts as landscape")
            << DeviceFamily::MOBILE << QVariant(300) << QList<QSizeF>{{900, 900}} << QList<double>{0};
        // Three times 200 is exactly 600, so the server height is used; the landscape rule applies
        // to the phone only.
        QTest::newRow("desktop wider than high keeps the ratio rule")
            << DeviceFamily::DESKTOP << QVariant(200) << QList<QSizeF>{{1280, 600}} << QList<double>{200};
        QTest::newRow("negative server height counts as none")
            << DeviceFamily::DESKTOP << QVariant(-300) << QList<QSizeF>{{1280, 900}} << QList<double>{86};
    }
    void dashboardHeights()
    {
        QFETCH(DeviceFamily, family);
        QFETCH(QVariant, customHeight);
        QFETCH(QList<QSizeF>, windowSizes);
        QFETCH(QList<double>, expected);
        LocalSettings::SetDeviceFamily(family);
        ScriptedWindowState window;
        window.resize(windowSizes.first().width(), windowSizes.first().height());
        DashboardDialogControl control;
        control.SetWindowState(&window);
        control.SetBannerInfo(
            DialogType::DASHBOARD_INFO,
            BannerInfo{QStringLiteral("https://banners.example/dash"), height(customHeight)}.dashboard(), family);
        QCOMPARE(control.DialogControlSource(), QStringLiteral("https://banners.example/dash"));
        for (qsizetype i = 0; i < windowSizes.size(); ++i) {
            if (i > 0)
                window.resize(windowSizes[i].width(), windowSizes[i].height());
            // A phone in landscape expects 0 here and still passes the visibility checks: the
            // banner takes no room but stays visible and active, unlike a cleared one.
            verifyShown(control, expected[i]);
        }
    }

    void clearing_data()
    {
        QTest::addColumn<bool>("dashboard");
        QTest::addColumn<bool>("noInformation");
        QTest::addColumn<QString>("content");
        QTest::newRow("footer: empty content clears") << false << false << QString("");
        QTest::newRow("footer: no general part clears") << false << false << QString();
        // With no information the replacement is a null pointer, so the content column of this row
        // is not used.
        QTest::newRow("footer: no information clears") << false << true << QString();
        QTest::newRow("dashboard: empty content clears") << true << false << QString("");
        QTest::newRow("dashboard: no information clears") << true << true << QString();
    }
    // A shown banner is cleared and, active from then on, a resize leaves it hidden and taking
    // no room.
    void clearing()
    {
        QFETCH(bool, dashboard);
        QFETCH(bool, noInformation);
        QFETCH(QString, content);
        ScriptedWindowState window;
        // High enough for 120 under both rules: the footer needs 600 and the dashboard three times
        // 120, which is 360.
        window.resize(1280, 1000);
        std::unique_ptr<DialogControl> control;
        if (dashboard)
            control = std::make_unique<DashboardDialogControl>();
        else
            control = std::make_unique<FooterDialogControl>();
        control->SetWindowState(&window);
        const auto info = [&](const BannerInfo& banner) { return dashboard ? banner.dashboard() : banner.footer(); };
        // The type passed is FOOTER_INFO for both kinds of control, and the dashboard control
        // still shows its banner. It finds its part of the information by its own kind, not by
        // this argument.
        control->SetBannerInfo(DialogType::FOOTER_INFO,
                               info(BannerInfo{QStringLiteral("https://banners.example/a"), 120}),
                               DeviceFamily::DESKTOP);
        verifyShown(*control, 120);

        const auto replacement = noInformation ? nullptr : info(BannerInfo{content, 120});
        control->SetBannerInfo(DialogType::FOOTER_INFO, replacement, DeviceFamily::DESKTOP);
        // The replacement is kept as the current information even when it is null or has nothing
        // to show.
        QCOMPARE(control->CurrentDialogInfo(), replacement);
        verifyCleared(*control);
        QVERIFY(!control->DialogControlSource().isNull());
        QCOMPARE(control->DialogControlSource(), QString(""));
        QCOMPARE(control->DialogControlHeight(), 0.0);

        // At 700 the footer's old height of 120 would apply again, so a control that still
        // remembered the earlier banner would show up here.
        window.resize(1280, 700);
        verifyCleared(*control);
    }

    void informationWithoutTheControlsPartChangesNothing()
    {
        FooterInWindow f(1280, 700);
        f.set(BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer());
        const auto dashboardOnly = BannerInfo{QStringLiteral("https://banners.example/b"), 200}.dashboard();
        // The current information moves on to the new object, but it holds nothing for a footer,
        // so source, height and visibility stay as the first banner left them. The height checked
        // below is therefore 120 and not the dashboard's 200.
        f.set(dashboardOnly);
        QCOMPARE(f.control.CurrentDialogInfo(), dashboardOnly);
        QCOMPARE(f.control.DialogControlSource(), QStringLiteral("https://banners.example/a"));
        verifyShown(f.control, 120);
    }

    void everySetNotifiesAlsoWithoutChange()
    {
        FooterInWindow f(1280, 700);
        QSignalSpy info(&f.control, &DialogControl::currentDialogInfoChanged);
        QSignalSpy source(&f.control, &DialogControl::dialogControlSourceChanged);
        QSignalSpy height(&f.control, &DialogControl::dialogControlHeightChanged);
        QSignalSpy visibility(&f.control, &DialogControl::dialogControlVisibilityChanged);
        QSignalSpy active(&f.control, &DialogControl::isDialogActiveChanged);
        const auto banner = BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer();
        f.set(banner);
        // The same object again still raises each signal once more. Handlers must therefore not
        // take a signal as proof that the value differs.
        f.set(banner);
        QCOMPARE(info.count(), 2);
        QCOMPARE(source.count(), 2);
        QCOMPARE(height.count(), 2);
        QCOMPARE(visibility.count(), 2);
        QCOMPARE(active.count(), 2);
        // 650 is above the limit of 600, so the height stays 120, yet the resize raises the signal
        // a third time.
        f.window.resize(1280, 650);
        QCOMPARE(height.count(), 3);
    }

    // A change handler that sets new information runs after the configuring in progress, so
    // the banner ends with the second banner's source and height together.
    void informationSetFromAChangeHandlerRunsAfterTheCurrentOne()
    {
        FooterInWindow f(1280, 700);
        const auto second = BannerInfo{QStringLiteral("https://banners.example/b"), 200}.footer();
        bool handed = false;
        connect(&f.control, &DialogControl::dialogControlSourceChanged, &f.control, [&] {
            // exchange returns the previous flag, so only the first signal gets past this line.
            // The second banner changes the source as well, and without the flag the handler would
            // set it again on each of its own signals.
            if (std::exchange(handed, true))
                return;
            // This call returns without configuring anything; the information waits until the
            // configuring that raised the signal has finished.
            f.set(second);
            // Not yet: the first configuring still runs.
            QCOMPARE(f.control.CurrentDialogInfo() == second, false);
        });
        f.set(BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer());
        // The waiting information is handled before the outer set returns, so no event loop has to
        // run in between.
        QCOMPARE(f.control.CurrentDialogInfo(), second);
        QCOMPARE(f.control.DialogControlSource(), QStringLiteral("https://banners.example/b"));
        verifyShown(f.control, 200);
    }

    // A resize that a change handler causes is sized once the configuring is done.
    void resizesDuringConfiguringFoldIntoOneAfterIt()
    {
        FooterInWindow f(1280, 700);
        QSignalSpy height(&f.control, &DialogControl::dialogControlHeightChanged);
        bool resized = false;
        connect(&f.control, &DialogControl::dialogControlHeightChanged, &f.control, [&] {
            if (std::exchange(resized, true))
                return;
            // Both resizes arrive while the first configuring is still notifying. The first would
            // give 120 and the second 86, and only the size that is current at the end counts.
            f.window.resize(1280, 650);
            f.window.resize(1280, 599);
            // Inside the handler the height is still the one just configured, although the window
            // is already at 599.
            QCOMPARE(f.control.DialogControlHeight(), 120.0);
        });
        f.set(BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer());
        verifyShown(f.control, 86);
        // One signal comes from setting the banner and one from the single sizing that stands for
        // both resizes. Outside configuring, each resize would raise its own.
        QCOMPARE(height.count(), 2);
    }

    void windowSubscriptionEndsWithTheControl()
    {
        ScriptedWindowState window;
        window.resize(1280, 700);
        auto control = std::make_unique<FooterDialogControl>();
        control->SetWindowState(&window);
        control->SetBannerInfo(DialogType::FOOTER_INFO,
                               BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer(),
                               DeviceFamily::DESKTOP);
        QVERIFY(window.hasSizeHandlers());
        // Destroying the control has to remove its handler from the window, which lives on. The
        // resize at the end would otherwise call into a destroyed object.
        control.reset();
        QVERIFY(!window.hasSizeHandlers());
        window.resize(1280, 599);
    }

    void anotherWindowStateReplacesTheSubscription()
    {
        ScriptedWindowState first;
        ScriptedWindowState second;
        first.resize(1280, 700);
        // The two windows lie on either side of the 600 limit, so the height tells which of them
        // the control follows: 120 for the first and 86 for the second.
        second.resize(1280, 599);
        FooterDialogControl control;
        control.SetWindowState(&first);
        control.SetBannerInfo(DialogType::FOOTER_INFO,
                              BannerInfo{QStringLiteral("https://banners.example/a"), 120}.footer(),
                              DeviceFamily::DESKTOP);
        control.SetWindowState(&second);
        QVERIFY(!first.hasSizeHandlers());
        QVERIFY(second.hasSizeHandlers());
        // The height is checked only after a resize of the new window, so the test leaves open
        // whether handing over a window state sizes the banner by itself.
        second.resize(1280, 598);
        verifyShown(control, 86);
        // 900 would allow the full 120, so a handler left on the first window would show as a
        // wrong height here.
        first.resize(1280, 900);
        verifyShown(control, 86);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestDialogControls)
#include "tst_DialogControls.moc"
