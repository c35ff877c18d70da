/*
 * Plays the whole insurance flow by operating the app's own screens: a method acts on the screen
 * in front, waits through mSteps for a visible result and then calls the next method. Screens are
 * looked up again by type in each step, since the flow replaces them along the way. The order
 * carries meaning: the form is submitted once before the province is chosen, to bring up the
 * form's check, and again after the signature. openEntry() and openPolicy() run twice, before and
 * after the insurer's acceptance.
 */
#include "QZ_InsuranceDemo.h"

#include "QZLib.h"
#include "QZ_AddIssuranceViewController.h"
#include "QZ_AddressPickerView.h"
#include "QZ_CheckIssuranceViewController.h"
#include "QZ_CustomTitleAlertView.h"
#include "QZ_DemoPointer.h"
#include "QZ_DemoSteps.h"
#include "QZ_DeviceSettingViewController.h"
#include "QZ_GlobalData.h"
#include "QZ_IssuranceViewController.h"
#include "QZ_IssuranceWebViewController.h"
#include "QZ_KeyWindow.h"
#include "QZ_LookIssuranceViewController.h"
#include "QZ_NavigationController.h"
#include "QZ_PainterView.h"
#include "QZ_PickerPanel.h"
#include "QZ_SettingId.h"
#include "QZ_SigntureViewController.h"
#include "RVZPromptView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {
// The demo applicant; the child's number ends with the six characters the gate asks for.
const QString kChildIdCard = QStringLiteral("11010520150101123X");

// Takes the first vq18w in the device list, or an empty map when there is none, which openEntry()
// treats as the end of the tour. showValidPolicy() asks again for the imei and gets the same watch
// as long as the list keeps its order.
QVariantMap insuredWatch()
{
    for (const QVariant &entry : QZ_GlobalData::shareQZData()->getTotalDeviceArray())
        if (entry.toMap().value(QStringLiteral("productId")).toString() == QLatin1String("vq18w"))
            return entry.toMap();
    return {};
}

// Presses "确定" of the confirmation; the living world's own alerts (a watch leaving school,
// say) that stand in front of it are answered first.
bool shownPrompt(QWidget *window)
{
    // A prompt that is still in the widget tree but hidden does not count. A null window gives an
    // empty list and so false.
    const auto prompts = window ? window->findChildren<RVZPromptView *>() : QList<RVZPromptView *>();
    return std::any_of(prompts.cbegin(), prompts.cend(), [](RVZPromptView *prompt) { return prompt->isVisible(); });
}

// Serves as a wait's condition, yet it acts each time it is asked. Alerts with a single button are
// pressed and the loop goes on; the first visible one with two or more gets its second button
// pressed and ends the wait. With a one-button alert in front of the confirmation, one call can
// answer both. False means that the confirmation has not been met yet.
bool confirmAlert(QWidget *window)
{
    for (QZ_CustomTitleAlertView *alert : window->findChildren<QZ_CustomTitleAlertView *>()) {
        if (!alert->isVisible() || alert->buttons().isEmpty())
            continue;
        if (alert->buttons().size() > 1) {
            alert->buttons().at(1)->click();
            return true;
        }
        alert->buttons().first()->click();
    }
    return false;
}
} // namespace

QZ_InsuranceDemo::QZ_InsuranceDemo(QWidget *window, Screenshot screenshot, std::function<void()> done, QObject *parent)
    : QObject(parent), mWindow(window), mScreenshot(std::move(screenshot)),
      mSteps(new QZ_DemoSteps(QStringLiteral("insurance"), std::move(done), this))
{
}

// Null when there is no flow or when its top is of another type, so the same call works as a
// wait's condition and as a lookup. The template is defined in this source file, so code elsewhere
// could not instantiate it from the header alone.
template<class Screen>
Screen *QZ_InsuranceDemo::top() const
{
    QZ_NavigationController *navigation = QZLib::shareQZ()->getLibNavi();
    return navigation ? qobject_cast<Screen *>(navigation->topViewController()) : nullptr;
}

void QZ_InsuranceDemo::start()
{
    openEntry([this] {
        mScreenshot(QStringLiteral("120-insurance-entry.png"));
        join();
    });
}

// Starts from the settings hub each time, so it also works after openPolicy() has closed the flow.
// The hub must be on top as soon as the library call returns, because it is looked up at once.
void QZ_InsuranceDemo::openEntry(std::function<void()> shown)
{
    const QVariantMap watch = insuredWatch();
    if (watch.isEmpty()) {
        mSteps->finish(QStringLiteral("no vq18w"));
        return;
    }
    QZLib::shareQZ()->gotoModelFunctionWithLastUIWithDeviceInfo(QZ_FunctionId::Settings, mWindow, watch);
    auto *hub = top<QZ_DeviceSettingViewController>();
    if (!hub) {
        mSteps->finish(QStringLiteral("no settings hub"));
        return;
    }
    // The menu is a list of sections, each a list of function ids, and indexOf() gives -1 where
    // the id is absent. With the insurance id second in the second section, section 1 and row 1
    // are selected.
    const QList<QList<int>> menu = hub->mFunctionIDArr();
    for (int section = 0; section < menu.size(); ++section)
        if (const qsizetype row = menu.at(section).indexOf(kSettingInsurance); row >= 0)
            hub->tableViewDidSelectRowAtIndexPath(section, int(row));
    mSteps->waitFor(
        QStringLiteral("the insurance offer"),
        [this] {
            auto *entry = top<QZ_IssuranceViewController>();
            // The entry can be on top before its content has come; waiting for the picture and the
            // end of the loading keeps the screenshot from showing a half-filled offer.
            return entry && !entry->isBusy() && !entry->imgView()->pixmap().isNull();
        },
        std::move(shown));
}

void QZ_InsuranceDemo::join()
{
    // On a desktop the share puts its text on the clipboard and succeeds.
    top<QZ_IssuranceViewController>()->jionBtn()->click();
    // The share's hint fades in over the offer before the form comes.
    mSteps->waitFor(QStringLiteral("the share's hint"), [this] { return shownPrompt(mWindow); }, [this] {
        mScreenshot(QStringLiteral("121-insurance-share.png"));
        mSteps->waitFor(QStringLiteral("the application form"),
                        [this] { return top<QZ_AddIssuranceViewController>() != nullptr; }, [this] { fillForm(); });
    });
}

void QZ_InsuranceDemo::fillForm()
{
    // The fields are found by object name. The province is left out on purpose, as
    // submitWithoutProvince() needs it missing, and the signature comes later in sign().
    auto *form = top<QZ_AddIssuranceViewController>();
    QZ_Demo::type(form, "nameTextField", QStringLiteral("王大刚"));
    QZ_Demo::type(form, "policysfzTextField", QStringLiteral("110105198001011234"));
    QZ_Demo::type(form, "emailTextField", QStringLiteral("dagang@example.com"));
    QZ_Demo::type(form, "telTextField", QStringLiteral("13800000000"));
    QZ_Demo::type(form, "BabyNameTextField", QStringLiteral("王小刚"));
    // openPolicy() answers the identity gate with the end of this number, so both places must use
    // the same constant.
    QZ_Demo::type(form, "BabySfzTextField", kChildIdCard);
    form->agreeAction();
    // The form filled in, once the share's hint has faded away.
    mSteps->waitFor(QStringLiteral("the share's hint gone"), [this] { return !shownPrompt(mWindow); }, [this] {
        mScreenshot(QStringLiteral("122-insurance-form.png"));
        readTerms();
    });
}

void QZ_InsuranceDemo::readTerms()
{
    top<QZ_AddIssuranceViewController>()->bxtkBtn()->click();
    mSteps->waitFor(
        QStringLiteral("the insurer's terms"),
        [this] {
            auto *terms = top<QZ_IssuranceWebViewController>();
            // The terms and the notes open in the same controller class, so the exact title tells
            // which one has loaded. The page is photographed after its loading display has gone.
            return terms && terms->webView() && terms->webView()->title() == QStringLiteral("保险条款") && !terms->netHud();
        },
        [this] {
            mScreenshot(QStringLiteral("122a-insurance-terms.png"));
            top<QZ_IssuranceWebViewController>()->naviBackBtnAction();
            // The next step takes the form from the top of the flow, so the way back gets a step
            // to complete.
            mSteps->later([this] { readNotes(); });
        });
}

// The button must belong to the application form on top, since that form's scroll area is the one
// moved. Without a scroll area the tap is made straight away.
void QZ_InsuranceDemo::tapOnForm(QPushButton *button)
{
    // The form is taller than the screen: scrolled to the button first, as a finger would.
    if (auto *scroll = top<QZ_AddIssuranceViewController>()->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(button);
    QZ_DemoPointer::tap(button);
}

void QZ_InsuranceDemo::readNotes()
{
    tapOnForm(top<QZ_AddIssuranceViewController>()->cbxzBtn());
    mSteps->waitFor(
        QStringLiteral("the insurance notes"),
        [this] {
            auto *notes = top<QZ_IssuranceWebViewController>();
            return notes && notes->webView() && notes->webView()->title() == QStringLiteral("参保须知") && !notes->netHud();
        },
        [this] {
            mScreenshot(QStringLiteral("122b-insurance-notes.png"));
            top<QZ_IssuranceWebViewController>()->naviBackBtnAction();
            mSteps->later([this] { submitWithoutProvince(); });
        });
}

void QZ_InsuranceDemo::submitWithoutProvince()
{
    // The province is still empty: the form's checks name it before anything is sent.
    tapOnForm(top<QZ_AddIssuranceViewController>()->submit());
    mSteps->waitForAlert(QStringLiteral("the missing province's alert"), "请输入宝贝的所在省份.", [this] {
        mScreenshot(QStringLiteral("122c-insurance-check.png"));
        // The alert has to be out of the way before the next step opens the picker on the same
        // form.
        QZ_Demo::dismissAlerts(mWindow);
        mSteps->later([this] { pickProvince(); });
    });
}

// The picker must exist once changeAction() returns, as it is searched for immediately. It is used
// a step later through a guarded pointer; if it is missing by then, the choice and its screenshot
// are skipped and the tour goes on to the signature.
void QZ_InsuranceDemo::pickProvince()
{
    auto *form = top<QZ_AddIssuranceViewController>();
    form->changeAction();
    auto *picker = form->findChild<QZ_AddressPickerView *>();
    mSteps->later([this, picker = QPointer<QZ_AddressPickerView>(picker)] {
        if (picker) {
            picker->panel()->selectRow(0, 18); // 广东
            mScreenshot(QStringLiteral("123-insurance-province.png"));
            picker->doneAction();
        }
        mSteps->later([this] { sign(); });
    });
}

void QZ_InsuranceDemo::sign()
{
    top<QZ_AddIssuranceViewController>()->onSigntureBtn();
    // The pad comes in a flow of its own over the window.
    const auto padScreen = [this] { return mWindow ? mWindow->findChild<QZ_SigntureViewController *>() : nullptr; };
    mSteps->waitFor(QStringLiteral("the signature pad"), [padScreen] { return padScreen() != nullptr; }, [this, padScreen] {
        QZ_PainterView *pad = padScreen()->painterView();
        // A signature in three strokes.
        const QList<QList<QPointF>> strokes{{{40, 120}, {70, 60}, {95, 150}, {120, 70}},
                                            {{140, 90}, {170, 140}, {200, 80}, {230, 130}},
                                            {{250, 60}, {262, 150}, {300, 110}, {330, 120}}};
        for (const QList<QPointF> &points : strokes) {
            pad->touchBegan(1, points.first());
            for (const QPointF &point : points.mid(1))
                pad->touchMoved(1, point);
            pad->touchEnded(1);
        }
        mSteps->later([this, padScreen] {
            mScreenshot(QStringLiteral("124-insurance-signature.png"));
            // The pad may have closed during the step in between, so it is looked up and tested
            // again.
            if (QZ_SigntureViewController *screen = padScreen())
                screen->finish();
            // The pad is finished with when the form is back on top and holds a signature picture;
            // being on top alone would not show that the drawing was handed over.
            mSteps->waitFor(QStringLiteral("the signed form"), [this] {
                auto *form = top<QZ_AddIssuranceViewController>();
                return form && !form->SignatureImageView()->pixmap().isNull();
            }, [this] {
                mScreenshot(QStringLiteral("125-insurance-signed.png"));
                submit();
            });
        });
    });
}

// The second submission, now with province and signature. The click is made directly, without the
// scrolling of tapOnForm().
void QZ_InsuranceDemo::submit()
{
    QZ_Demo::dismissAlerts(mWindow);
    top<QZ_AddIssuranceViewController>()->submit()->click();
    // The screenshot must come before the wait: confirmAlert() presses the button while it is
    // being polled, so waiting first would close the confirmation before it could be photographed.
    mSteps->later([this] {
        mScreenshot(QStringLiteral("126-insurance-confirm.png"));
        mSteps->waitFor(QStringLiteral("the confirmation"), [this] { return confirmAlert(mWindow); }, [this] { awaitJoined(); });
    });
}

void QZ_InsuranceDemo::awaitJoined()
{
    mSteps->waitFor(QStringLiteral("the joined entry"), [this] {
        auto *entry = top<QZ_IssuranceViewController>();
        // The offer at the start of the tour has the same class, so the type alone would not tell
        // that the application went through.
        return entry && entry->isParticipated();
    }, [this] {
        mScreenshot(QStringLiteral("127-insurance-joined.png"));
        openPolicy(QStringLiteral("128-insurance-gate.png"), QStringLiteral("129-insurance-policy.png"),
                   [this] { showValidPolicy(); });
    });
}

// Needs the joined entry on top: the button that shared the offer in join() now leads to the
// identity gate. The callback is passed down through both waits and runs a step after the flow has
// closed, so that it can open a new one.
void QZ_InsuranceDemo::openPolicy(const QString &gateShot, const QString &policyShot, std::function<void()> then)
{
    top<QZ_IssuranceViewController>()->jionBtn()->click();
    mSteps->waitFor(QStringLiteral("the identity gate"), [this] { return top<QZ_LookIssuranceViewController>() != nullptr; },
                    [this, gateShot, policyShot, then = std::move(then)] {
        auto *gate = top<QZ_LookIssuranceViewController>();
        // The gate takes the last characters of the child's number; with six of them,
        // 11010520150101123X gives 01123X.
        gate->mIDCardTextField()->setText(kChildIdCard.right(QZ_LookIssuranceViewController::kEntryLength));
        if (!gateShot.isEmpty())
            mScreenshot(gateShot);
        gate->checkDetailBtnAction();
        mSteps->waitFor(QStringLiteral("the policy"), [this] { return top<QZ_CheckIssuranceViewController>() != nullptr; },
                        [this, policyShot, then] {
            mScreenshot(policyShot);
            // Just a presented flow can be dismissed; otherwise the callback runs with the flow
            // left as it is.
            if (QZ_NavigationController *flow = QZLib::shareQZ()->getLibNavi(); flow && flow->isPresented())
                flow->dismissViewController();
            mSteps->later(then);
        });
    });
}

void QZ_InsuranceDemo::showValidPolicy()
{
    // The insurer accepts the application: the policy shows its period.
    const QString imei = insuredWatch().value(QStringLiteral("imei")).toString();
    // The answer comes as a list of lines and its last one decides: an empty list or any other
    // last line ends the tour with a reason.
    mSteps->control(QStringLiteral("insurance approve ") + imei, [this](const QStringList &answer) {
        if (answer.isEmpty() || answer.last() != QLatin1String("ok")) {
            mSteps->finish(QStringLiteral("the insurer's acceptance"));
            return;
        }
        // The earlier flow was closed by openPolicy(), so the entry is opened anew from the hub.
        // The gate was photographed the first time and gets an empty name here, which skips its
        // shot.
        openEntry([this] {
            openPolicy({}, QStringLiteral("129a-insurance-valid.png"), [this] { mSteps->finish(); });
        });
    });
}
