// The gallery: a phone-sized window that shows every view of the library in its states, under a brand made up for it.
//
//     Gallery                      opens the window
//     Gallery --screenshots DIR    writes each page as DIR/NN-name.png, without a display; a page longer than the
//                                  screen goes on a screen at a time, NN-name-2.png and so on to NN-name-end.png

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <Examples/Gallery/Pages.h>
#include <Platform/Core/Text/Locale.h>
#include <Velumo/Velumo.h>

namespace {

using namespace velumo;

// Sizes are in device-independent pixels. With a scale factor of 2, a screenshot of the phone is
// 780 by 1688 pixels.
constexpr int phoneWidth = 390;
constexpr int phoneHeight = 844;
// Also sets the bars at both ends: the header is the top inset plus 60 high, and the home
// indicator is as high as the bottom inset.
constexpr EdgeInsets phoneSafeArea{47, 0, 34, 0};

/// The time and battery, drawn as a phone's status bar is.
class StatusBar : public QWidget {
public:
    // Mouse events pass through to the widget below, since the bar is only a picture.
    explicit StatusBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::white);
        painter.setFont(zenopFont(16, FontWeight::semibold));
        painter.drawText(QRectF(28, 0, 80, height()), Qt::AlignVCenter | Qt::AlignLeft, "9:41");
        // Battery and signal bars are placed from the right edge, the time from the left, so the
        // drawing follows the width of the widget.
        const QRectF battery(width() - 52, height() / 2.0 - 6, 24, 12);
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(battery, 3.5, 3.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The charge is inset by 2 on three sides and by 6 on the right, so it fills 16 of the 24
        // wide outline and the battery looks partly used.
        painter.drawRoundedRect(battery.adjusted(2, 2, -6, -2), 2, 2);
        painter.drawRoundedRect(QRectF(battery.right() + 1.5, battery.center().y() - 2, 1.5, 4), 1, 1);
        for (int bar = 0; bar < 4; ++bar) {
            const double h = 4 + bar * 2.2;
            painter.drawRoundedRect(QRectF(width() - 84 + bar * 5, height() / 2.0 + 5 - h, 3, h), 1, 1);
        }
    }
};

/// The strip at the bottom of the screen with the bar a finger swipes up.
class HomeIndicator : public View {
public:
    HomeIndicator() {
        setFixedHeight(static_cast<int>(phoneSafeArea.bottom));
        setBackgroundColor(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The base class paints first; done after the bar, its background would cover it.
        View::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(zenopBlack());
        // Centred by half its width of 134, with 8 left below it: it starts 13 above the lower
        // edge and is 5 high.
        painter.drawRoundedRect(QRectF(width() / 2.0 - 67, height() - 13, 134, 5), 2.5, 2.5);
    }
};

/// The phone: status bar and title over the brand gradient, a strip of page names, and the page.
class Phone : public View {
public:
    // Builds the fixed frame once; only the content of stack_ changes later. The title, the chips
    // and the stack must all exist before the showPage() call at the end, which uses each of them.
    explicit Phone(std::vector<gallery::Page> pages) : pages_(std::move(pages)) {
        setFixedSize(phoneWidth, phoneHeight);
        setBackgroundColor(ColorPalette::current().pageColor());
        setSafeAreaInsets(this, phoneSafeArea);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* header = new HeaderGradientView;
        header->setFixedHeight(phoneSafeArea.top + 60);
        new StatusBar(header);
        header->findChild<QWidget*>()->setGeometry(0, 0, phoneWidth, static_cast<int>(phoneSafeArea.top));
        title_ = new QLabel(header);
        title_->setTextFormat(Qt::PlainText);
        title_->setFont(zenopFont(22, FontWeight::bold));
        QPalette white = title_->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        title_->setPalette(white);
        // Starts 8 below the status bar. With a top inset of 47 that is from 55 to 95 in a header
        // 107 high.
        title_->setGeometry(20, static_cast<int>(phoneSafeArea.top) + 8, phoneWidth - 40, 40);
        column->addWidget(header);

        // The chips wrap onto further lines when the pages outnumber what one line holds.
        constexpr int chipSize = 32;
        constexpr int chipSpacing = 4;
        // The spacing is added to the usable width because the last chip of a line has none after
        // it. That gives (390 - 24 + 4) / 36, so 10 chips, which take 356 of the 366 available.
        constexpr int chipsPerLine = (phoneWidth - 24 + chipSpacing) / (chipSize + chipSpacing);
        // Rounds up: 12 pages make (12 + 9) / 10, so 2 lines, and the strip below is 16 + 64 + 4 =
        // 84 high.
        const int lines = static_cast<int>((pages_.size() + chipsPerLine - 1) / chipsPerLine);
        auto* strip = new View;
        strip->setBackgroundColor(Qt::white);
        strip->setFixedHeight(16 + lines * chipSize + (lines - 1) * chipSpacing);
        auto* chips = new QGridLayout(strip);
        chips->setContentsMargins(12, 8, 12, 8);
        chips->setSpacing(chipSpacing);
        for (std::size_t index = 0; index < pages_.size(); ++index) {
            auto* chip = new Button;
            chip->setTitle(QString::number(index + 1), ControlState::normal);
            chip->setTitleFont(zenopFont(14, FontWeight::semibold));
            chip->setFixedSize(chipSize, chipSize);
            // Half of the fixed size makes the chip a circle, so the radius must follow if the
            // size changes.
            layer(chip)->setCornerRadius(chipSize / 2.0);
            layer(chip)->setMasksToBounds(true);
            // The index is captured by value, as the loop variable is gone when the chip is
            // tapped. Capturing this is sound because the chip is a child of the phone and dies
            // with it.
            chip->addAction(ControlEvent::touchUpInside, [this, index](Control&) { showPage(index); });
            chips->addWidget(chip, static_cast<int>(index) / chipsPerLine, static_cast<int>(index) % chipsPerLine);
            chips_.push_back(chip);
        }
        // The empty column after the last chip takes up the spare width, so the chips stay packed
        // to the left.
        chips->setColumnStretch(chipsPerLine, 1);
        column->addWidget(strip);

        stack_ = new QStackedWidget;
        // The only item with a stretch factor, so the page gets all the height that header, strip
        // and home indicator leave.
        column->addWidget(stack_, 1);
        column->addWidget(new HomeIndicator);
        showPage(0);
    }

    std::size_t count() const { return pages_.size(); }
    QWidget* currentPage() const { return stack_->currentWidget(); }

    // Makes the page anew on every call, even for the one already shown, so anything typed into it
    // is lost. The index must be below count(); it is not checked.
    void showPage(std::size_t index) {
        if (QWidget* previous = stack_->currentWidget()) {
            // removeWidget() takes the page out of the stack but doesn't delete it. deleteLater()
            // waits for the event loop, so events still being handled for the old page can finish.
            // On the first call there is no previous page.
            stack_->removeWidget(previous);
            previous->deleteLater();
        }
        const gallery::Page& page = pages_[index];
        QWidget* made = page.make();
        stack_->addWidget(made);
        stack_->setCurrentWidget(made);
        title_->setText(QString::fromStdString(page.title));
        ColorPalette& palette = ColorPalette::current();
        // Recolours every chip, which resets the one selected before without having to remember
        // it.
        for (std::size_t chip = 0; chip < chips_.size(); ++chip) {
            const bool selected = chip == index;
            chips_[chip]->setBackgroundColor(selected ? palette.segmentedControlSelectedTintColor()
                                                      : palette.pageColor());
            chips_[chip]->setTitleColor(
                selected ? palette.segmentedControlSelectedTextColor() : palette.mainTextColor(), ControlState::normal);
        }
    }

private:
    std::vector<gallery::Page> pages_;
    QLabel* title_;
    QStackedWidget* stack_;
    std::vector<Button*> chips_;
};

// Runs an event loop of its own instead of sleeping, so timers, layout and painting go on
// meanwhile. The pages rely on this in screenshot mode, where main() never starts the
// application's loop.
void wait(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Returns the exit code for main(): 0 when every picture was written, 1 at the first failure,
// leaving the earlier files in place. The list must match the one the phone was made with, as both
// are read by the same index.
int writeScreenshots(Phone& phone, const std::vector<gallery::Page>& pages, const QString& directory) {
    if (!QDir().mkpath(directory)) {
        std::fprintf(stderr, "Cannot create %s\n", qPrintable(directory));
        return 1;
    }
    for (std::size_t index = 0; index < pages.size(); ++index) {
        phone.showPage(index);
        wait(pages[index].settle);
        // The position counts from 1 and is padded to two digits, so files sort in page order: a
        // first page named "form" becomes 01-form.png.
        const QString path = QDir(directory).filePath(
            QString("%1-%2.png").arg(index + 1, 2, 10, QChar('0')).arg(QString::fromStdString(pages[index].name)));
        if (!phone.grab().save(path)) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        // A page longer than the screen shows the rest too, a screen at a time, the last one as its end.
        auto* scroll = dynamic_cast<ScrollView*>(phone.currentPage());
        // The library's views are no Qt meta-objects: look for the scroll view by type.
        for (QWidget* child : phone.currentPage()->findChildren<QWidget*>()) {
            // Stops at the first scroll view found. If the page itself is one, its children are
            // not looked at.
            if (scroll) break;
            scroll = dynamic_cast<ScrollView*>(child);
        }
        if (!scroll || !pages[index].scrollsThrough) continue;
        // Rows are measured as they show, so the end is known only once it is reached.
        for (int step = 2; scroll->contentOffset().y() < scroll->maximumOffset().y() - 1; ++step) {
            // Moves 60 less than a full screen, so neighbouring pictures overlap and a row cut off
            // in one appears whole in the next if it is no taller than that.
            const double next = scroll->contentOffset().y() + scroll->height() - 60;
            scroll->setContentOffset(QPointF(0, std::min(next, scroll->maximumOffset().y())), false);
            wait(0.1);
            // Asked only after the wait, since newly measured rows may have moved the end. It is
            // the reverse of the loop's condition, so the picture named -end is the last one. A
            // page three screens long gives NN-name.png, NN-name-2.png and NN-name-end.png.
            const bool last = scroll->contentOffset().y() >= scroll->maximumOffset().y() - 1;
            const QString suffix = last ? QString("-end.png") : QString("-%1.png").arg(step);
            const QString more = QString(path).replace(".png", suffix);
            if (!phone.grab().save(more)) return 1;
            std::printf("%s\n", qPrintable(more));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QString screenshots;
    for (int index = 1; index < argc; ++index) {
        // The option counts only with a directory after it; as the last argument it is ignored and
        // the window opens. The increment skips the directory, so it isn't read as an option.
        if (QString(argv[index]) == "--screenshots" && index + 1 < argc) screenshots = argv[++index];
    }
    // Qt reads these variables while QApplication is constructed, so they have to be set before
    // it. A scale factor already set by the user is kept.
    if (!screenshots.isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!screenshots.isEmpty() && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setFont(zenopFont(15, FontWeight::regular));
    MainQueue::attachToEventLoop();
    platform::Locale::setCurrent(platform::Locale("en_CH"));
    // Must come before the phone is made: its constructor reads colours from the current palette
    // and builds the first page.
    gallery::installBrand();

    const auto pages = gallery::pages();
    // The phone gets its own copy of the list, and writeScreenshots() reads this one; they agree
    // because neither is changed afterwards.
    Phone phone(pages);
    phone.setWindowTitle("Velumo gallery");
    phone.show();
    phone.activateWindow();
    // Makes the window active for Qt at once, without waiting for the window system, so fields can
    // take the focus on the offscreen platform too.
    QApplication::setActiveWindow(&phone);
    if (!screenshots.isEmpty()) return writeScreenshots(phone, pages, screenshots);
    return application.exec();
}
