#include "BTMachineGuideViewController.h"

#include "BTGetGuideListAction.h"
#include "BTGuideListCell.h"
#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Paths.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_Timer.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
int guideKp(double value)
{
    return int(KPScreen::transToKPSize(value));
}

int W(double value)
{
    return int(KPScreen::transToKPSizeLandscape(value));
}

BTGuideGroup groupOf(const QVariant &value)
{
    return value.value<BTGuideGroup>();
}

// Follows the finger on the voice button while it is held.
class HoldFollower : public QObject {
public:
    HoldFollower(BTMachineGuideViewController *screen, QPushButton *button) : QObject(button), mScreen(screen) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove) {
            auto *button = static_cast<QPushButton *>(watched);
            if (button->isDown() || static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)
                mScreen->mayCancelRecord(button->mapTo(mScreen, static_cast<QMouseEvent *>(event)->position()));
        }
        return false;
    }

private:
    BTMachineGuideViewController *mScreen;
};
} // namespace

BTMachineGuideViewController::BTMachineGuideViewController(QWidget *parent) : BTMachineBaseActionVC(parent)
{
    setObjectName(QStringLiteral("BTMachineGuideViewController"));
    setHidesBottomBarWhenPushed(true);
}

BTMachineGuideViewController::~BTMachineGuideViewController()
{
    if (mBottomView)
        delete mBottomView;
    mRecoderCopyName.clear();
    removeBgView();
    destroyTimer();
}

BTBaseAction *BTMachineGuideViewController::baseAction()
{
    if (!currentBaseAction()) {
        // Paging: after the last album of the last group, as many as the groups held.
        const QVariantList groups = itemArray();
        qint64 lastID = 0;
        if (!groups.isEmpty() && !groupOf(groups.last()).isEmpty())
            lastID = groupOf(groups.last()).last().uID;
        setBaseAction(new BTGetGuideListAction(lastID, groups.size()));
    }
    return currentBaseAction();
}

QVariantList BTMachineGuideViewController::tableViewArrayWithObj(const BTActionData &obj)
{
    QVariantList rows;
    if (const auto *list = std::get_if<std::shared_ptr<BTGuideListInfo>>(&obj); list && *list)
        for (const BTGuideGroup &group : (*list)->result())
            rows << QVariant::fromValue(group);
    return rows;
}

quint64 BTMachineGuideViewController::tableViewCountWithObj(const BTActionData &obj)
{
    if (const auto *list = std::get_if<std::shared_ptr<BTGuideListInfo>>(&obj); list && *list)
        return quint64(qMax<qint64>(0, (*list)->countInNet));
    return 0;
}

quint64 BTMachineGuideViewController::tableViewItemCountWithObj(const BTActionData &obj)
{
    Q_UNUSED(obj)
    quint64 albums = 0;
    for (const QVariant &group : itemArray())
        albums += quint64(groupOf(group).size());
    return albums;
}

int BTMachineGuideViewController::numberOfSectionsInTableView() const
{
    const QVariantList groups = itemArray();
    if (groups.isEmpty() || groupOf(groups.first()).isEmpty())
        return 0;
    return int(groups.size());
}

BTGuideGroup BTMachineGuideViewController::groupAt(int section) const
{
    const QVariantList groups = itemArray();
    return section >= 0 && section < groups.size() ? groupOf(groups.at(section)) : BTGuideGroup();
}

int BTMachineGuideViewController::numberOfRowsInSection(int section) const
{
    return int(groupAt(section).size());
}

QWidget *BTMachineGuideViewController::viewForHeader()
{
    const int width = QZ_KeyWindow::screenSize().width();
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("BTGuideHeader"));
    header->resize(width, guideKp(kHeaderHeight));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#BTGuideHeader { background: rgb(240, 236, 230); }"));
    auto *label = new QLabel(header);
    label->setObjectName(QStringLiteral("BTGuideHeaderText"));
    label->setGeometry(guideKp(10), 0, width - guideKp(10) - guideKp(10), guideKp(kHeaderHeight));
    QFont font = label->font();
    font.setPixelSize(guideKp(14));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: rgb(106, 128, 80); background: transparent;"));
    auto *line = new QWidget(header);
    line->setGeometry(0, guideKp(kHeaderHeight) - 1, width, 1);
    line->setStyleSheet(QStringLiteral("background: rgb(221, 218, 213);"));
    return header;
}

void BTMachineGuideViewController::fillHeaderInSection(QWidget *header, int section) const
{
    const BTGuideGroup group = groupAt(section);
    // An album without a type text gets an empty header.
    if (auto *label = header->findChild<QLabel *>(QStringLiteral("BTGuideHeaderText")))
        label->setText(group.isEmpty() ? QString() : group.first().strTypeText);
}

// The sections laid out as rows in one pass: a header's row, then one per album.
void BTMachineGuideViewController::reloadData()
{
    mRows.clear();
    mSectionStarts.clear();
    const QVariantList groups = itemArray();
    if (!groups.isEmpty() && !groupOf(groups.first()).isEmpty()) {
        for (int section = 0; section < groups.size(); ++section) {
            mSectionStarts.append(int(mRows.size()));
            mRows.append({section, -1});
            const qsizetype albums = groupOf(groups.at(section)).size();
            for (int row = 0; row < albums; ++row)
                mRows.append({section, row});
        }
    }
    BTMachineBaseActionVC::reloadData();
}

int BTMachineGuideViewController::kindOfRow(int row) const
{
    return mRows.at(row).second < 0 ? kHeaderKind : kAlbumKind;
}

int BTMachineGuideViewController::heightForRowAtIndexPath(int row) const
{
    return guideKp(kindOfRow(row) == kHeaderKind ? kHeaderHeight : kRowHeight);
}

QWidget *BTMachineGuideViewController::tableViewCellOfKind(int kind)
{
    if (kind == kHeaderKind)
        return viewForHeader();
    return new BTGuideListCell(BTGuideListCell::kReuseIdentifier);
}

void BTMachineGuideViewController::fillCell(QWidget *cell, int tableRow)
{
    const auto [section, row] = mRows.at(tableRow);
    if (row < 0) {
        fillHeaderInSection(cell, section);
        return;
    }
    if (auto *album = qobject_cast<BTGuideListCell *>(cell)) {
        album->setCurGuideData(groupOf(itemArray().at(section)).at(row));
        album->drawCell();
    }
}

int BTMachineGuideViewController::tableRowOf(int section, int row) const
{
    if (section < 0 || section >= mSectionStarts.size() || row < 0 || row >= numberOfRowsInSection(section))
        return -1;
    return mSectionStarts.at(section) + 1 + row;
}

BTGuideListCell *BTMachineGuideViewController::cellAt(int section, int row) const
{
    const int at = tableRowOf(section, row);
    return at < 0 || !tableView() ? nullptr : qobject_cast<BTGuideListCell *>(tableView()->cellForRow(BTMachineBaseActionVC::tableRowOf(at)));
}

void BTMachineGuideViewController::rowSelected(int tableRow)
{
    if (tableRow < 0 || tableRow >= mRows.size() || mRows.at(tableRow).second < 0)
        return;
    const auto [section, row] = mRows.at(tableRow);
    const BTGuideAlbumData album = groupAt(section).at(row);
    // The album's story list, once a screen of that name is known.
    QZ_ScreenFactoryTable &screens = QZ_ScreenFactoryTable::shared();
    if (!screens.hasNamedScreen(kStoryListScreen) || !navigationController())
        return;
    QZ_BaseViewController *list = screens.createNamedScreen(
        kStoryListScreen, {{kGuideDataArgument, QVariant::fromValue(album)}});
    if (list)
        navigationController()->pushViewController(list);
}

void BTMachineGuideViewController::viewDidLoad()
{
    BTMachineBaseActionVC::viewDidLoad();
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(238, 238, 238));
    setPalette(background);
    showBgView();
    mEArrowType = 0;
    bottomView();
}

void BTMachineGuideViewController::viewWillAppear()
{
    BTMachineBaseActionVC::viewWillAppear();
    setNavBarTitle(QZ_Localizable::text("好习惯引导"));
}

QWidget *BTMachineGuideViewController::bottomView()
{
    if (!mBottomView) {
        const int width = this->width() > 0 ? this->width() : QZ_KeyWindow::screenSize().width();
        const int height = this->height() > 0 ? this->height() : QZ_KeyWindow::screenSize().height();
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("BTGuideTalkBar"));
        bar->setGeometry(0, height - W(60) - 65, width, W(60));
        bar->setAttribute(Qt::WA_StyledBackground);
        bar->setStyleSheet(QStringLiteral("#BTGuideTalkBar { background: rgb(238, 238, 238); }"));
        auto *line = new QWidget(bar);
        line->setGeometry(0, 0, width, 1);
        line->setStyleSheet(QStringLiteral("background: rgb(215, 215, 213);"));

        mArrowButton = new QPushButton(bar);
        mArrowButton->setObjectName(QStringLiteral("BTGuideArrowButton"));
        mArrowButton->setGeometry(W(10), W(12), W(36), W(36));
        mArrowButton->setIcon(QIcon(QZ_ViewStyle::image(QStringLiteral("arrow_up"))));
        mArrowButton->setIconSize(mArrowButton->size());
        mArrowButton->setFlat(true);
        connect(mArrowButton, &QPushButton::clicked, this, [this] { onClickArrowButton(); });

        mVoiceButton = new QPushButton(QZ_Localizable::text("按住说话"), bar);
        mVoiceButton->setObjectName(QStringLiteral("BTGuideVoiceButton"));
        mVoiceButton->setGeometry(W(56), W(10), W(254), W(40));
        QFont font = mVoiceButton->font();
        font.setPixelSize(W(16));
        mVoiceButton->setFont(font);
        mVoiceButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: rgb(72, 71, 72); "
                                                   "border: 1px solid rgba(0, 0, 0, 0.2); border-radius: 3px; }"));
        connect(mVoiceButton, &QPushButton::pressed, this, [this] { beginRecord(); });
        connect(mVoiceButton, &QPushButton::released, this, [this] { finishedRecord(); });
        mVoiceButton->installEventFilter(new HoldFollower(this, mVoiceButton));
        auto *microphone = new QLabel(mVoiceButton);
        microphone->setScaledContents(true);
        microphone->setPixmap(BundleUtil::imageFromBundleImageNamed(QStringLiteral("hardware_button_voice.png")));
        microphone->setGeometry(W(72), W(8), W(15), W(21));
        microphone->setAttribute(Qt::WA_TransparentForMouseEvents);
        mBottomView = bar;
    }
    // No recorder stands behind it: it never shows.
    mBottomView->hide();
    return mBottomView;
}

void BTMachineGuideViewController::showBgView()
{
    removeBgView();
    auto *layer = new QPushButton(this);
    layer->setObjectName(QStringLiteral("BTGuideDimmingLayer"));
    layer->setFlat(true);
    layer->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0, 0, 0, 0.5); border: none; }"));
    layer->setGeometry(0, 0, W(320), height() > 0 ? height() : QZ_KeyWindow::screenSize().height());
    connect(layer, &QPushButton::clicked, this, [this] { onClickArrowButton(); });
    layer->hide();
    mBgView = layer;
}

void BTMachineGuideViewController::removeBgView()
{
    if (mBgView)
        delete mBgView;
    mBgView = nullptr;
}

QString BTMachineGuideViewController::recordsPath()
{
    return QZ_Paths::documentsSubfolder(QStringLiteral("zeviRevoz/recorders"));
}

qint32 BTMachineGuideViewController::getFileSize(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return -1;
    return qint32(qMin<qint64>(file.size(), std::numeric_limits<qint32>::max()));
}

void BTMachineGuideViewController::createTimer()
{
    destroyTimer();
    mTimer = new QZ_Timer(this);
    connect(mTimer, &QZ_Timer::timeout, this, [this] { updateRecord(); });
    mTimer->start(kRecordTickMsecs);
}

void BTMachineGuideViewController::destroyTimer()
{
    if (!mTimer)
        return;
    mTimer->stop();
    delete mTimer;
    mTimer = nullptr;
}

void BTMachineGuideViewController::finishedRecord()
{
    if (mIsCanceling)
        return;
    recordFinished();
    QZ_Timing::singleShot(500, this, [this] { playSoundTouch(); });
}

void BTMachineGuideViewController::mayCancelRecord(const QPointF &point)
{
    if (mFirstTouchPoint.y() - point.y() <= 50)
        return;
    mIsCanceling = true;
    recordFinished();
    const QDir folder(recordsPath());
    for (const QString &name : {QStringLiteral("soundtouch"), mRecoderCopyName, QStringLiteral("guide.mp3")}) {
        // An empty name joined to the folder would name the folder itself; a name with a path in
        // it would name another place. Only plain names of files inside the folder go.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
            || name == QLatin1String("."))
            continue;
        const QFileInfo entry(folder.filePath(name));
        if (entry.isFile() || entry.isSymLink())
            QFile::remove(entry.filePath());
    }
}
