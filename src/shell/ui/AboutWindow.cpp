/*
 * Builds the information dialog in its constructor from About::read and the session's install
 * settings: title, database location and size, company and maker details. The web-site label is
 * made to act as a link by hand. The dialog filters the label's events, and setLinkState keeps
 * linkState_, the colour and the underline in step. The browser opens only when a left press and
 * its release both happen on the label.
 */
#include "AboutWindow.h"

#include "core/TextIds.h"
#include "core/ui/Desktop.h"
#include "shell/AboutInfo.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {

QLabel* label(QWidget* parent, const QString& text, const char* name)
{
    // Every label is mouse-selectable, so the version or the path can be copied, and each label
    // gets an object name.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

AboutWindow::AboutWindow(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Paired with restoreOverrideCursor at the end of the constructor, so the reads in between run
    // under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(session.text(txt::Informacoes));

    const AboutInfo info = About::read(session);

    auto* version = label(this, info.version, "Version");
    QFont big = version->font();
    // Version and product share this font: bold and four points larger than the label's default.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    version->setFont(big);
    auto* product = label(this, QStringLiteral("Lumiro"), "Produto");
    product->setFont(big);

    auto* database = new QGridLayout;
    database->addWidget(label(this, session.text(txt::BaseDeDados), "Labels0"), 0, 0, 1, 2);
    database->addWidget(label(this, session.text(txt::Localizacao), "Labels1"), 1, 0);
    database->addWidget(label(this, info.location, "dbpath"), 1, 1);
    database->addWidget(label(this, session.text(txt::Tamanho), "Labels2"), 2, 0);
    database->addWidget(label(this, info.size, "dbsize"), 2, 1);
    database->setColumnStretch(1, 1);

    auto* company = label(this, info.company, "Empresa");

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    const InstallSettings::Maker& maker = session.install.maker;
    auto* makerBlock = new QVBoxLayout;
    const QString makerTexts[] = {maker.name, maker.phone, maker.fax, maker.email};
    // Empty maker fields are hidden rather than left out, so the labels keep the names aLabel0 to
    // aLabel3 in the order name, phone, fax, email.
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "aLabel" + QByteArray::number(i);
        QLabel* l = label(this, makerTexts[i], name.constData());
        l->setVisible(!makerTexts[i].isEmpty());
        makerBlock->addWidget(l);
    }
    auto* pbox = new QWidget(this);
    pbox->setObjectName(QStringLiteral("PBox"));
    // The link sits at 0,0 in a box sized to its text, so the box takes no more room in the layout
    // than the text does.
    webSite_ = new QLabel(maker.website, pbox);
    webSite_->setObjectName(QStringLiteral("WebSite"));
    webSite_->setCursor(Qt::PointingHandCursor);
    webSite_->adjustSize();
    webSite_->move(0, 0);
    pbox->setFixedSize(webSite_->size());
    webSite_->installEventFilter(this);
    pbox->setVisible(!maker.website.isEmpty());
    makerBlock->addWidget(pbox);
    // Sets the starting look, black and not underlined, through the same path as every later
    // change.
    setLinkState(LinkState::Rest);

    auto* exit = new QPushButton(session.text(txt::Sair), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(product);
    title->addWidget(version);
    title->addStretch(1);
    layout->addLayout(title);
    layout->addLayout(database);
    layout->addWidget(company);
    layout->addWidget(line);
    layout->addLayout(makerBlock);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    QApplication::restoreOverrideCursor();
}

void AboutWindow::setLinkState(LinkState state)
{
    linkState_ = state;
    QPalette palette = webSite_->palette();
    // Rest is black, Hover is blue and Pressed is red; both non-rest states are underlined.
    const QColor colour = state == LinkState::Rest ? QColor(Qt::black) : state == LinkState::Hover ? QColor(Qt::blue)
                                                                                                    : QColor(Qt::red);
    palette.setColor(QPalette::WindowText, colour);
    webSite_->setPalette(palette);
    QFont font = webSite_->font();
    font.setUnderline(state != LinkState::Rest);
    webSite_->setFont(font);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != webSite_)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        // A link that is not at rest keeps its look on entering, so a pressed link stays red.
        if (linkState_ == LinkState::Rest)
            setLinkState(LinkState::Hover);
        break;
    case QEvent::Leave:
        // Leaving always resets to Rest; a release after that finds no Pressed state and opens
        // nothing.
        setLinkState(LinkState::Rest);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            setLinkState(LinkState::Pressed);
            // The press is consumed, so the label does not handle it as well.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (const auto* mouse = static_cast<QMouseEvent*>(event);
            mouse->button() == Qt::LeftButton && linkState_ == LinkState::Pressed) {
            // Released over the link: a click; released elsewhere: nothing.
            const bool inside = webSite_->rect().contains(mouse->position().toPoint());
            setLinkState(inside ? LinkState::Hover : LinkState::Rest);
            if (inside)
                lumiro::ui::abreBrowser(this, webSite_->text(), session_.languageOffset);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lumiro::shell::ui
