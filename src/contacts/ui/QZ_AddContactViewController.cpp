/*
 * Builds a form for one contact, fills it from the map handed in and gives back a new map on save.
 * The entry method stores the map, then builds the fields, the grid of heads and the starting
 * selection, in that order, because later steps use what earlier ones made. Tapping a head moves a
 * frame over it; tapping the framed photo head leads to a picture, which is cropped, shown and
 * uploaded by one current job. httpRequest, imageNameStr_ and mSaveAfterUpload tie that upload to
 * saving: a save asked for meanwhile waits and runs again when the job ends.
 */
#include "QZ_AddContactViewController.h"

#include "QZ_AddContact_Delegate.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_AppColors.h"
#include "QZ_GlobalData.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_PhotoPicking.h"
#include "QZ_PortraitUpload.h"
#include "QZ_Reachability.h"
#include "QZ_SocketKeys.h"
#include "QZ_SystemConfig.h"
#include "QZ_TextInputFilter.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageView.h"
#include "RVZPromptView.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int kPanelTop = 15;
constexpr int kFieldRow = 45;
constexpr int kTitleWidth = 90;
constexpr int kHeadTitleHeight = 44;
constexpr int kRowGap = 20;
// Twelve heads at three to a row make four rows. The height of the bottom panel is computed from
// this, so it has to grow along with kHeadCount.
constexpr int kGridRows = 4;

QLabel *titleLabel(const QString &text, const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setFont(QZ_ViewStyle::systemFont(14));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kBodyText.name()));
    return label;
}

// The height in the frame is ignored: the line is 1 high whatever the caller passes.
QWidget *sepline(const QRect &frame, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setGeometry(frame.x(), frame.y(), frame.width(), 1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(QZ_AppColors::kContactLine.name()));
    return line;
}

// The editor's answer for an opener that hands over a function instead of itself.
class AnswerByFunction : public QObject, public QZ_AddContact_Delegate {
public:
    // openedByName passes the editor as parent, so this object lives as long as the editor does
    // and the weak mDelegate pointing at it stays set.
    AnswerByFunction(std::function<void(const QVariantMap &)> answer, QObject *parent)
        : QObject(parent), mAnswer(std::move(answer))
    {
    }
    void QZ_AddContact_Info(const QVariantMap &contact) override
    {
        // An "answer" that is missing or of another type arrives as an empty function, and calling
        // an empty std::function throws.
        if (mAnswer)
            mAnswer(contact);
    }

private:
    std::function<void(const QVariantMap &)> mAnswer;
};

bool isFilledText(const QVariant &value)
{
    // The type is checked as well as the text: a number stored in the record is passed over,
    // although toString() could have converted it.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

// The picture as the head button shows it: cut to a square from its middle, drawn into the
// button's size at the screen's scale, transparent where the picture is.
QImage headBitmap(const QImage &picture, qreal ratio)
{
    // Physical pixels: a side of 90 at a ratio of 2 gives a bitmap of 180 by 180.
    const int side = qRound(QZ_AddContactViewController::kHeadSide * ratio);
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    const int square = std::min(picture.width(), picture.height());
    // The longer dimension loses the same amount at both ends: a 400 by 300 picture gives a square
    // of 300 starting at x 50, y 0.
    const QRect middle((picture.width() - square) / 2, (picture.height() - square) / 2, square, square);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, side, side), picture, middle);
    painter.end();
    // Set after painting, because the painter above works in raw pixels. With the ratio already
    // set, the target rectangle would be scaled a second time and run past the bitmap.
    bitmap.setDevicePixelRatio(ratio);
    return bitmap;
}
} // namespace

QZ_AddContactViewController::QZ_AddContactViewController(QWidget *parent) : QZ_BaseEditViewController(parent)
{
    setObjectName(QStringLiteral("QZ_AddContactViewController"));
}

QZ_AddContactViewController::~QZ_AddContactViewController()
{
    // The job is a child and would be deleted only by the base destructor. It is abandoned here,
    // while the members its finished handler uses still exist.
    if (httpRequest)
        httpRequest->abandon();
}

QZ_BaseViewController *QZ_AddContactViewController::openedByName(const QVariantMap &args)
{
    auto *editor = new QZ_AddContactViewController;
    QVariantMap contact = args;
    // take() removes "answer" and "showPhone" from the copy, so that the editor keeps the
    // contact's own keys and nothing else.
    const auto answer = contact.take(QStringLiteral("answer")).value<std::function<void(const QVariantMap &)>>();
    const bool showPhone = contact.take(QStringLiteral("showPhone")).toBool();
    editor->initAddContactViewWithDelegateShowPhone(contact, new AnswerByFunction(answer, editor), showPhone);
    return editor;
}

bool QZ_AddContactViewController::isUploading() const
{
    return httpRequest && httpRequest->isRunning();
}

// Call it once per editor: it creates the layout and appends twelve buttons to mHeadBtnArr_
// without clearing earlier ones. mHandleDic has to be stored first, since the relation name and
// the starting head are read from it.
void QZ_AddContactViewController::initAddContactViewWithDelegateShowPhone(const QVariantMap &contact, QObject *delegate,
                                                                          bool showPhone)
{
    mHandleDic = contact;
    mDelegate = delegate;
    mShowPhone = showPhone;
    loadViewIfNeeded();
    initViewElements(showPhone);
    createHeadBtn();
    initSelectedBtn();
    // A missing "no" reads as 0 and still fills the fields; a negative one skips all three. This
    // runs after initSelectedBtn, which supplies a relation name only when the record has none, so
    // the two do not compete for the name field.
    if (mHandleDic.value(QStringLiteral("no")).toInt() >= 0) {
        const QList<std::pair<const char *, QLineEdit *>> fields{
            {"name", mNameField_}, {"mobile", mPhoneField_}, {"familyMobile", mShortMobileFiled_}};
        for (const auto &[key, field] : fields) {
            const QVariant value = mHandleDic.value(QLatin1String(key));
            if (isFilledText(value))
                field->setText(value.toString());
        }
    }
}

void QZ_AddContactViewController::viewDidAppear()
{
    QZ_BaseEditViewController::viewDidAppear();
    // The exchange clears the flag, so a later appearance keeps the place the user scrolled to.
    // The scrolling waits until now because the bar's range depends on the laid-out size.
    if (std::exchange(mScrollToSelection, false)) {
        QScrollBar *bar = mScrollView_->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

QString QZ_AddContactViewController::relationName(int head) const
{
    // The watch is looked up by the imei in the record, so a contact handed in without one is
    // looked up with an empty imei.
    QZ_GlobalData *data = QZ_GlobalData::shareQZData();
    return data->getTrackerCustomRelationWithIndex(data->getOneDeviceInfoByImei(mHandleDic.value(QZ_SocketKeys::kImei).toString()),
                                                   head);
}

bool QZ_AddContactViewController::recordHasName() const
{
    // Judges the record as it was handed in, not the text now in the field. For a contact that
    // came without a name, choosing a head therefore replaces whatever the field holds.
    return !mHandleDic.value(QStringLiteral("name")).toString().isEmpty();
}

// ---- building ------------------------------------------------------------------------------------

void QZ_AddContactViewController::initViewElements(bool showPhone)
{
    setTitle(QZ_Localizable::text("联系人"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#QZ_AddContactViewController, #mTotalView { background: white; }"));
    createNaviRightBtnWithSelector(QZ_Localizable::text("保存"), [this] { saveAction(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mScrollView_ = new QScrollArea(this);
    mScrollView_->setObjectName(QStringLiteral("mScrollView"));
    mScrollView_->setFrameShape(QFrame::NoFrame);
    mScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(mScrollView_);

    const int width = QZ_KeyWindow::screenSize().width();
    // Created without a parent; the scroll area takes ownership when createHeadBtn calls
    // setWidget.
    mTotalView = new QWidget;
    mTotalView->setObjectName(QStringLiteral("mTotalView"));
    mTopView = new QWidget(mTotalView);
    mTopView->setObjectName(QStringLiteral("mTopView"));
    mTopView->setAttribute(Qt::WA_StyledBackground);
    mTopView->setStyleSheet(QStringLiteral("#mTopView { background: white; border: 1px solid %1; }").arg(QZ_AppColors::kContactLine.name()));

    // The captions' column is as wide as the widest caption needs, in any language.
    // The caption names one contact; the bare key is the screens' plural title.
    const QString nameTitle = QZ_Localizable::text("联系人:");
    const QString phoneTitle = QStringLiteral("%1:").arg(QZ_Localizable::text("电话号码"));
    const QString shortTitle = QZ_Localizable::text("亲情短号");
    const QFontMetrics metrics(QZ_ViewStyle::systemFont(14));
    // The 8 is spare room beside the text: a caption 100 wide makes the column 108, while one of
    // 70 gives 78 and the minimum of 90 wins.
    const int titleWidth = std::max({kTitleWidth, metrics.horizontalAdvance(nameTitle) + 8,
                                     metrics.horizontalAdvance(phoneTitle) + 8, metrics.horizontalAdvance(shortTitle) + 8});
    const QString fieldStyle = QStringLiteral("QLineEdit { border: none; background: transparent; color: %1; }").arg(QZ_AppColors::kBodyText.name());
    const auto field = [&](const char *name, const char *placeholder, int row) {
        auto *edit = new QLineEdit(mTopView);
        edit->setObjectName(QLatin1String(name));
        // Rows are 45 high with a 1 high line between them, so they start at 0, 46 and 92. On a
        // screen 375 wide with a column of 90 the field runs from 105 to 360, leaving 15 at the
        // right.
        edit->setGeometry(15 + titleWidth, row * (kFieldRow + 1), width - titleWidth - 30, kFieldRow);
        edit->setFont(QZ_ViewStyle::systemFont(14));
        edit->setStyleSheet(fieldStyle);
        edit->setPlaceholderText(QZ_Localizable::text(placeholder));
        adoptTextField(edit);
        return edit;
    };
    titleLabel(nameTitle, QRect(15, 0, titleWidth, kFieldRow), mTopView);
    mNameField_ = field("mNameField", "请输入昵称", 0);
    mTopSeplineImgview = sepline(QRect(15, kFieldRow, width - 30, 1), mTopView);
    QLabel *phoneLabel = titleLabel(phoneTitle, QRect(15, kFieldRow + 1, titleWidth, kFieldRow), mTopView);
    mPhoneField_ = field("mPhoneField", "请输入正确的电话号码.", 1);
    QWidget *shortSepline = sepline(QRect(15, 2 * kFieldRow + 1, width - 30, 1), mTopView);
    QLabel *shortLabel = titleLabel(shortTitle, QRect(15, 2 * (kFieldRow + 1), titleWidth, kFieldRow), mTopView);
    mShortMobileFiled_ = field("mShortMobileFiled", "请输入亲情短号", 2);

    QZ_TextInputFilter::install(mNameField_, kNameMaxLen);
    // The length is checked on textChanged as well as in the filter, so text set by code, such as
    // a relation name, passes through the limit too.
    connect(mNameField_, &QLineEdit::textChanged, this, [this] { QZ_CommonViewMethod::limitInputWithField(kNameMaxLen, mNameField_); });
    for (QLineEdit *number : {mPhoneField_, mShortMobileFiled_}) {
        number->setInputMethodHints(Qt::ImhDigitsOnly);
        QZ_TextInputFilter::install(number, kPhoneMaxLen, QZ_TextInputFilter::Characters::DigitsOnly);
        // The pointer is captured by value because the loop variable is gone by the time the
        // signal fires.
        connect(number, &QLineEdit::textChanged, this, [number] { QZ_CommonViewMethod::limitInputWithField(kPhoneMaxLen, number); });
    }
    // Three rows with two lines between them are 137 high, one row alone is 45; the subtraction
    // drops the line that would follow the last row.
    const int rows = showPhone ? 3 : 1;
    mTopView->setGeometry(0, kPanelTop, width, rows * (kFieldRow + 1) - 1);
    // The number fields are hidden but still exist: they are filled from the record and read on
    // save, so numbers the user could not see travel on into the result.
    if (!showPhone) {
        for (QWidget *numberRow : {mTopSeplineImgview, static_cast<QWidget *>(phoneLabel), static_cast<QWidget *>(mPhoneField_),
                                   shortSepline, static_cast<QWidget *>(shortLabel), static_cast<QWidget *>(mShortMobileFiled_)})
            numberRow->hide();
    }

    mBottomView = new QWidget(mTotalView);
    mBottomView->setObjectName(QStringLiteral("mBottomView"));
    mBottomView->setAttribute(Qt::WA_StyledBackground);
    mBottomView->setStyleSheet(QStringLiteral("#mBottomView { background: white; }"));
    // 44 for the title, 1 for the line, 4 heads of 90 and 5 gaps of 20 come to 505.
    const int bottomHeight = kHeadTitleHeight + 1 + kGridRows * kHeadSide + (kGridRows + 1) * kRowGap;
    // QRect::bottom() is the last row inside the rectangle, hence the 1; the 5 is the gap between
    // the panels. With three rows the top panel ends at 151 and this one starts at 157.
    mBottomView->setGeometry(0, mTopView->geometry().bottom() + 1 + 5, width, bottomHeight);
    titleLabel(QZ_Localizable::text("联系人头像"), QRect(15, 0, width - 30, kHeadTitleHeight), mBottomView);
    mBottomSepline = sepline(QRect(0, kHeadTitleHeight, width, 1), mBottomView);
    // The scroll area is not told to resize its widget, so this size sets how far the form
    // scrolls: 662 high with the number rows, 570 without.
    mTotalView->resize(width, mBottomView->geometry().bottom() + 1);
}

void QZ_AddContactViewController::createHeadBtn()
{
    const qreal width = QZ_KeyWindow::screenSize().width();
    const QPoint origin = mBottomSepline->pos();
    // Three heads leave four equal gaps, two of them at the edges: a width of 375 gives (375 -
    // 270) / 4 = 26.25.
    const qreal gapX = (width - 3 * kHeadSide) / 4;
    // The cap decides here: (505 - 44 - 270) / 4 is 47.75, so the gap becomes 20, the same gap the
    // panel height was computed with.
    const qreal gapY = std::min<qreal>((mBottomView->height() - origin.y() - 3 * kHeadSide) / 4.0, kRowGap);
    for (int head = 0; head < kHeadCount; ++head) {
        auto *button = new QPushButton(mBottomView);
        button->setObjectName(QStringLiteral("head%1").arg(head));
        button->setProperty("tag", head);
        // Column is head % 3 and row is head / 3. At a width of 375, head 4 lands in column 1, row
        // 1, at x 142 (cut from 142.5) and y 44 + 20 + 110 = 174.
        button->setGeometry(int(origin.x() + gapX + (kHeadSide + gapX) * (head % 3)),
                            int(origin.y() + gapY + (kHeadSide + gapY) * (head / 3)), kHeadSide, kHeadSide);
        // Picture files count from 1 while heads count from 0: head 0 uses number 1 and head 10
        // uses number 11.
        const QString picture = head == kPhotoHead ? QStringLiteral("qzset_addcontact.png")
                                                   : QStringLiteral("qzadd_relation_vq71v64_%1.png").arg(head + 1);
        button->setIcon(QIcon(QZ_ViewStyle::image(picture)));
        button->setIconSize(QSize(kHeadSide - 2, kHeadSide - 2));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; background: white; }").arg(QZ_AppColors::kContactLine.name()));
        connect(button, &QPushButton::clicked, this, [this, head] { selectOneHead(head); });
        mHeadBtnArr_ << button;
    }
    // Over the selected head, so that a second tap on it reaches the frame.
    mHeadBorderView_ = new QPushButton(mBottomView);
    mHeadBorderView_->setObjectName(QStringLiteral("mHeadBorderView"));
    mHeadBorderView_->setFocusPolicy(Qt::NoFocus);
    mHeadBorderView_->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; background: transparent; }").arg(QZ_AppColors::kEmphasisOrange.name()));
    connect(mHeadBorderView_, &QPushButton::clicked, this, [this] { repeatSelectAction(); });
    moveBorderWithSelectIndex(0);
    // Handed over once the content has its size and all its buttons. From here the scroll area
    // owns mTotalView and everything in it.
    mScrollView_->setWidget(mTotalView);
}

void QZ_AddContactViewController::initSelectedBtn()
{
    const QVariant avatar = mHandleDic.value(QStringLiteral("avatar"));
    const QVariant server = mHandleDic.value(QStringLiteral("imageServer"));
    // Both parts are needed to address the picture; with either one missing or empty the choice
    // falls back to picId.
    if (isFilledText(avatar) && isFilledText(server)) {
        imageServerStr = server.toString();
        imageNameStr_ = avatar.toString();
        QPushButton *photo = mHeadBtnArr_.at(kPhotoHead);
        // The stock icon is cleared because the picture from the server is set as the button's
        // background and the icon would cover it.
        photo->setIcon(QIcon());
        QZ_WebImageView::setBackgroundImageWithURL(photo, imageServerStr + imageNameStr_,
                                                   QZ_ViewStyle::image(QStringLiteral("qzset_addcontact.png")));
        mSelectHeadIndex_ = kPhotoHead;
    } else {
        const int picId = mHandleDic.value(QStringLiteral("picId")).toInt();
        // A missing picId reads as 0, and -1 or 12 also become 0. A picId of 11 without an avatar
        // selects the photo head with no picture name, which saveAction then refuses.
        mSelectHeadIndex_ = picId >= 0 && picId < kHeadCount ? picId : 0;
        if (!recordHasName())
            mNameField_->setText(relationName(mSelectHeadIndex_));
    }
    moveBorderWithSelectIndex(mSelectHeadIndex_);
    // The lowest heads lie below the fold: the first appearance scrolls to them.
    mScrollToSelection = mSelectHeadIndex_ > 8;
}

// ---- choosing a head -----------------------------------------------------------------------------

void QZ_AddContactViewController::selectOneHead(int head)
{
    if (head < 0 || head >= kHeadCount)
        return;
    mSelectHeadIndex_ = head;
    moveBorderWithSelectIndex(head);
    if (!recordHasName())
        mNameField_->setText(relationName(head));
}

void QZ_AddContactViewController::repeatSelectAction()
{
    // The frame lies over whichever head is selected, so this runs for a second tap on a preset
    // too, where there is nothing to pick.
    if (mSelectHeadIndex_ != kPhotoHead)
        return;
    // Takes the focus away from the text fields before the sheet opens.
    setFocus();
    QZ_PhotoPicking::showSourceSheet(this, [this](int index) { takeOnePicture(index); });
}

void QZ_AddContactViewController::moveBorderWithSelectIndex(int head)
{
    // Two more on each side lets the border surround the head: a button at (26, 64) sized 90 gets
    // a frame at (24, 62) sized 94.
    if (head >= 0 && head < mHeadBtnArr_.size())
        mHeadBorderView_->setGeometry(mHeadBtnArr_.at(head)->geometry().adjusted(-2, -2, 2, 2));
    mHeadBorderView_->raise();
}

// ---- the photo -----------------------------------------------------------------------------------

void QZ_AddContactViewController::takeOnePicture(int index)
{
    QZ_PhotoPicking::takePicture(index, this, [this](const QImage &picture) { photoTaken(picture); });
}

void QZ_AddContactViewController::photoTaken(const QImage &picture)
{
    const QImage bitmap = headBitmap(picture, devicePixelRatioF());
    QPushButton *photo = mHeadBtnArr_.at(kPhotoHead);
    photo->setIcon(QIcon(QPixmap::fromImage(bitmap)));
    // A picture loaded from the server sits in its own label on the button; it is hidden so the
    // former photo does not show along with the new one.
    if (QLabel *background = QZ_WebImageView::backgroundOf(photo))
        background->hide();
    http_uploadSelectedImage(bitmap);
}

void QZ_AddContactViewController::http_uploadSelectedImage(const QImage &bitmap)
{
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("网络连接不可用,请检查设置"));
        return;
    }
    // A newer photo replaces an upload still under way, so that the older job's result cannot be
    // taken for the new picture. mSaveAfterUpload is left as it is, and a waiting save then waits
    // for the new job.
    if (httpRequest) {
        httpRequest->abandon();
        httpRequest->deleteLater();
    }
    mNetHud.show();
    // No upload address (some editions have none): the job refuses and ends as a failure.
    httpRequest = new QZ_PortraitUpload(QZ_SystemConfig::shareSystemConfig()->getHttpUploadImagesUrl(), bitmap,
                                        QZ_PortraitUpload::FileForm::ContactPhotoPng, this);
    // Connected before start(), so a job that ends at once is still heard.
    connect(httpRequest, &QZ_HttpJob::finished, this, [this] { uploadFinished(); });
    httpRequest->start();
}

void QZ_AddContactViewController::uploadFinished()
{
    mNetHud.hide();
    QZ_PortraitUpload *job = httpRequest;
    // Cleared before anything else can ask isUploading(); otherwise the save repeated below could
    // take the finished job for a running one. The job is emitting its signal right now, so it is
    // deleted later, and it can still be read until control returns to the event loop.
    httpRequest = nullptr;
    job->deleteLater();
    using Code = QZ_HttpJob::StatusCode;
    const QZ_HttpJob::Status status = job->status();
    if (status.good()) {
        imageNameStr_ = job->master();
    } else if (status.code == Code::ServiceError) {
        QZ_Notifier::showPlainAlert(status.message.isEmpty() ? QZ_Localizable::text("网络请求失败") : status.message);
    } else {
        RVZPromptView::showInfo(QZ_Localizable::text("网络请求失败"), Qt::black, QZ_KeyWindow::window(), true, 1.0);
    }
    // The waiting save runs after a failure as well; if no picture name is held, it stops at its
    // own check. The flag is cleared first so that one tap leads to one repeat.
    if (std::exchange(mSaveAfterUpload, false))
        saveAction();
}

// ---- saving --------------------------------------------------------------------------------------

void QZ_AddContactViewController::saveAction()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (isUploading()) {
        // The photo on show is not on the server yet: the save waits for it.
        mSaveAfterUpload = true;
        return;
    }
    if (mNameField_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入昵称"));
        return;
    }
    // The number is required only when its row is visible, as the user could not fill in a hidden
    // one.
    if (mShowPhone && mPhoneField_->text().isEmpty()) {
        QZ_Notifier::showPlainAlert(QZ_Localizable::text("请输入正确的电话号码."));
        return;
    }
    // "no" is passed through untouched so the receiver can tell which contact this is, and
    // "source" becomes 1 when the record has none.
    QVariantMap result{{QStringLiteral("name"), mNameField_->text()},
                       {QStringLiteral("mobile"), mPhoneField_->text()},
                       {QStringLiteral("familyMobile"), mShortMobileFiled_->text()},
                       {QStringLiteral("no"), mHandleDic.value(QStringLiteral("no"))},
                       {QStringLiteral("picId"), mSelectHeadIndex_},
                       {QStringLiteral("source"), mHandleDic.value(QStringLiteral("source"), 1)}};
    // "avatar" is added for the photo head alone: changing from a photo to a preset leaves the key
    // out of the result.
    if (mSelectHeadIndex_ == kPhotoHead) {
        if (imageNameStr_.isEmpty()) {
            QZ_Notifier::showPlainAlert(QZ_Localizable::text("请选择头像"));
            return;
        }
        result.insert(QStringLiteral("avatar"), imageNameStr_);
    }
    // The weak pointer is null once the delegate is gone, and the cast gives null for an object of
    // another kind; the form then closes without an answer. The answer is given before going back
    // because an AnswerByFunction dies with the editor.
    if (auto *delegate = dynamic_cast<QZ_AddContact_Delegate *>(mDelegate.data()))
        delegate->QZ_AddContact_Info(result);
    naviBackBtnAction();
}
