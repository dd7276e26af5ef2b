#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "datetime/local_time.h"
#include "ui/banner.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using StartUp = WindowTest;

TEST_F(StartUp, ShowsTheBannerAndTheDefaults)
{
    std::vector<std::string> banner(bannerLines.begin(), bannerLines.end());
    EXPECT_EQ(logLines(), banner);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_EQ(window.windowTitle(), "Brimholt: Korvane v1.4");

    const ReadSettings read = window.settings().readSettings();
    EXPECT_EQ(read.interval, Interval::oneMinute);
    EXPECT_EQ(read.reduction, Reduction::average);
    EXPECT_EQ(read.dateFormat, DateFormat::monthDayYear);
    EXPECT_FALSE(read.bracketEnabled);
    EXPECT_EQ(read.bracketStart, (TimeOfDay{7, 0, 0}));
    EXPECT_EQ(read.bracketEnd, (TimeOfDay{18, 0, 0}));
    const SaveSettings save = window.settings().saveSettings();
    EXPECT_EQ(save.split, SplitOutput::none);
    EXPECT_EQ(save.delimiter, ",");
    EXPECT_TRUE(save.timeDelimiter);
    EXPECT_FALSE(save.writeDateFrom);
    EXPECT_FALSE(window.settings().labelsOnly());
    EXPECT_EQ(window.settings().conversion(), Conversion::fToK);
    EXPECT_EQ(window.settings().labelMask(), "Tmp");
    EXPECT_EQ(widget<QComboBox>(mainId::dateFormat)->currentText(), "MM/DD/YYYY");
    EXPECT_EQ(widget<QComboBox>(mainId::splitOutput)->count(), 9);
    EXPECT_EQ(widget<QDateTimeEdit>(mainId::startEval)->dateTime().toString("yyyy-MM-dd HH:mm:ss"),
              "2021-03-14 07:00:00");
    EXPECT_EQ(widget<QDateTimeEdit>(mainId::endEval)->time().toString("HH:mm:ss"), "18:00:00");
    EXPECT_EQ(widget<QDateTimeEdit>(mainId::writeStartDate)->date(), QDate::currentDate());
    for (int id : {mainId::startEval, mainId::endEval, mainId::writeStartDate})
        EXPECT_FALSE(window.control(id)->isEnabled()) << id;
    EXPECT_EQ(widget<QPushButton>(mainId::readCsvData)->text(), "&Read CSV Data");
    EXPECT_TRUE(widget<QPushButton>(mainId::close)->isDefault());
}

TEST_F(StartUp, EveryControlExistsHiddenOnesInvisibleAndTabOrderFollowsTheTable)
{
    for (const ControlSpec& control : mainWindowLayout()) {
        if (control.id == 0)
            continue;
        QWidget* w = window.findChild<QWidget*>(
            QString::fromUtf8(control.name.data(), static_cast<qsizetype>(control.name.size())));
        ASSERT_NE(w, nullptr) << control.id;
        EXPECT_EQ(w->isVisibleTo(&window), !control.hidden) << control.id;
        EXPECT_EQ(w->isEnabled(), !control.disabled) << control.id;
    }
    std::vector<QWidget*> order;
    for (const ControlSpec& control : mainWindowLayout())
        if (control.id != 0 && control.kind != ControlKind::text)
            order.push_back(window.control(control.id));
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget* next = order[i - 1]->nextInFocusChain();
        // Passes over inner parts of composite controls and texts that take no focus.
        while (next != order[i] && next != &window &&
               (next->parentWidget() != &window || next->focusPolicy() == Qt::NoFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i]) << order[i - 1]->objectName().toStdString() << " -> "
                                  << next->objectName().toStdString() << " " << next->metaObject()->className();
    }
}

using Reactions = WindowTest;

TEST_F(Reactions, BracketEnableTogglesPickersAndSelectsTheNote)
{
    click(mainId::bracketEnable);
    EXPECT_TRUE(window.control(mainId::startEval)->isEnabled());
    EXPECT_TRUE(window.control(mainId::endEval)->isEnabled());
    EXPECT_EQ(newLines(), (std::vector<std::string>{"SETTINGS CHANGE: Time bracketing is ENABLED",
                                                    "    -NOTE: this will not affect data already entered."}));
    EXPECT_EQ(selectedRow(), 14);
    EXPECT_TRUE(window.settings().readSettings().bracketEnabled);
    EXPECT_TRUE(window.session().readPlan().read.bracketEnabled) << "a read starting now takes it";
    click(mainId::bracketEnable);
    EXPECT_FALSE(window.control(mainId::startEval)->isEnabled());
}

TEST_F(Reactions, DateFormatChoiceDrivesTheTimeDelimiter)
{
    choose(mainId::dateFormat, 10);
    EXPECT_FALSE(widget<QCheckBox>(mainId::timeDelimiter)->isChecked());
    EXPECT_EQ(newLines(), (std::vector<std::string>{
                              "SETTINGS CHANGE: CSV Output Date/Time format changed to -> YYYY-MM-DDThh:mm:ssZ.",
                              "SETTINGS CHANGE: CSV Output does not use delimiter between date and time."}));
    choose(mainId::dateFormat, 11);
    EXPECT_TRUE(widget<QCheckBox>(mainId::timeDelimiter)->isChecked());
    // The first choice logged two lines and this one adds only its format line. Checking the
    // delimiter box from the reaction must not log as a click on it would.
    EXPECT_EQ(newLines().size(), 3u);
    EXPECT_EQ(window.settings().readSettings().dateFormat, DateFormat::isoCompact);
    // Date format reactions do not ask for a selection, so none has been made since the start.
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(Reactions, BoxesCheckBoxesAndTheDelimiterLog)
{
    choose(mainId::interval, 0);
    EXPECT_EQ(selectedRow(), 14);
    choose(mainId::splitOutput, 7);
    choose(mainId::reduction, 1);
    click(mainId::timeDelimiter);
    click(mainId::labelsOnly);
    // This click and the next one leave no line, as the expected list shows; the first is seen
    // only by its picker becoming enabled.
    click(mainId::writeDateFrom);
    click(mainId::forceTime);
    // Focus lost to a popup, such as the box's own context menu, does not end the editing. Only
    // the second event, with the Tab reason, may log, so the expected list has one delimiter line.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(window.control(mainId::delimiter), &toMenu);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window.control(mainId::delimiter), &focusOut);
    EXPECT_EQ(newLines(), (std::vector<std::string>{
                              "SETTINGS CHANGE: Data interval set to NONE.",
                              "    -NOTE: this will not affect data already entered.",
                              "SETTINGS CHANGE: CSV Output files are now split every 7 days.",
                              "SETTINGS CHANGE: Reduce Data by SAMPLING.",
                              "    -NOTE: this will not affect data already entered.",
                              "SETTINGS CHANGE: CSV Output does not use delimiter between date and time.",
                              "Label template mode enabled.",
                              "SETTINGS CHANGE: Delimiter changed to -> ,",
                          }));
    EXPECT_TRUE(window.control(mainId::writeStartDate)->isEnabled());
    EXPECT_EQ(window.settings().saveSettings().split, SplitOutput::sevenDays);
    EXPECT_TRUE(window.settings().labelsOnly());
}

TEST_F(Reactions, ConversionProposesAMaskAndTypedTextSelectsNothing)
{
    choose(mainId::conversion, 3);
    EXPECT_EQ(window.settings().labelMask(), "FLOW");
    choose(mainId::conversion, 6);
    EXPECT_EQ(window.settings().labelMask(), "Valve");
    EXPECT_EQ(newLines().size(), 0u);

    widget<QComboBox>(mainId::dateFormat)->lineEdit()->setText("DD.MM.YYYY");
    EXPECT_EQ(window.settings().readSettings().dateFormat, std::nullopt) << "typed text selects no format";
    EXPECT_EQ(window.session().readPlan().read.dateFormat, std::nullopt);
    widget<QComboBox>(mainId::interval)->lineEdit()->setText("5 Min");
    EXPECT_EQ(window.settings().readSettings().interval, Interval::fiveMinutes);
}

TEST_F(Reactions, WhatAReadDecidedIsShownWithoutAReaction)
{
    ControlSettings& s = window.settings();
    ReadReport report;
    report.formatFound = DateFormat::yearMonthDay;
    // Local midnight of the first day found. Applying the report must set the date picker to that
    // day and give the same time value back through saveSettings().
    const TimeValue t = *makeLocalTime(DateTimeFields{2026, 7, 3, 0, 0, 0});
    report.firstDay = t;
    s.applyReport(report);
    s.setLabelsOnly(true);
    s.setTemplatePath("/data/template.csv");
    EXPECT_EQ(s.readSettings().dateFormat, DateFormat::yearMonthDay);
    EXPECT_EQ(widget<QComboBox>(mainId::dateFormat)->currentText(), "YYYY/MM/DD");
    EXPECT_TRUE(s.labelsOnly());
    EXPECT_EQ(widget<QLineEdit>(mainId::templatePath)->text(), "/data/template.csv");
    EXPECT_TRUE(widget<QCheckBox>(mainId::timeDelimiter)->isChecked());
    // The same changes made by hand would log lines, so an empty list shows that values set by the
    // program start no reaction.
    EXPECT_TRUE(newLines().empty());
    EXPECT_EQ(s.saveSettings().writeStartDate, t);
    EXPECT_EQ(widget<QDateTimeEdit>(mainId::writeStartDate)->date(), QDate(2026, 7, 3));
}

using Keys = WindowTest;

// Keyboard focus needs an active window, so the key tests call this before sending keys.
// ASSERT_TRUE requires a void function, and on failure it leaves only this helper, not the calling
// test.
void showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST_F(Keys, EnterInATextOrSelectionBoxKeepsTheWindowEnterElsewhereCloses)
{
    showActive(window);
    // For the interval the key goes to the line edit inside the combo box, as that is the part the
    // user types in.
    for (QWidget* w : {window.control(mainId::delimiter), window.control(mainId::labelMask),
                       static_cast<QWidget*>(widget<QComboBox>(mainId::interval)->lineEdit())}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible()) << w->objectName().toStdString();
    }
    // The close button is the default one, so Enter in the list ends the dialog as accepted. This
    // step comes last because it hides the window.
    QWidget* list = window.control(mainId::log);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(Keys, EscapeEndsTheWindowWithoutEmptyingTheXmlTree)
{
    // The tree needs a child beforehand, or the check at the end could not tell a kept tree from
    // an emptied one.
    addChild(&session.xml().root(), "kept");
    showActive(window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_NE(session.xml().root().firstChild, nullptr);
}

using About = WindowTest;

TEST_F(About, ContextMenuItemOpensTheAboutBoxAndOkClosesIt)
{
    QAction* item = window.aboutAction();
    EXPECT_EQ(item->text(), "&About Korvane...");
    EXPECT_TRUE(window.actions().contains(item));
    EXPECT_TRUE(window.contextMenu()->actions().contains(item));

    QString seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        seen = box->windowTitle() + "|" + box->findChild<QLabel*>("static:Korvane Version 1.2")->text();
        box->findChild<QPushButton*>("ok")->click();
    });
    item->trigger();
    EXPECT_EQ(seen, "About Korvane|Korvane Version 1.2");
    EXPECT_EQ(newLines().size(), 0u);
}

}  // namespace
}  // namespace korvane
