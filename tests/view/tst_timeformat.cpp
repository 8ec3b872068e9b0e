/*
 * Checks the long time format in three stages: TTimeFormat built from six optional text items,
 * those items taken from POSIX time formats, and the whole way from a named locale to the rendered
 * text. The data tables hold plain strings, which Item() and Shown() convert to and from optional
 * items. initTestCase() has to run first, because it compiles the locales and clears the variables
 * that would compete with LC_TIME. The last two tests change LC_TIME for the whole process.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <optional>

#include "components/TLocaleTimeItems.h"
#include "components/TTimeFormat.h"

namespace {
// Marks an item that is absent, as opposed to one that is there but has no text.
const QString kNone = QStringLiteral("<none>");

std::optional<std::string> Item(const QString& text) {
  if (text == kNone) return std::nullopt;
  return text.toStdString();
}

QString Shown(const std::optional<std::string>& item) { return item ? QString::fromStdString(*item) : kNone; }

struct Time {
  int hour, minute, second;
};
// Edges of the 12-hour clock and of the zeros: 0:30 is 12:30 am, 9:05:07 may need padding, 12:00
// is already pm, 13:05:07 wraps to 1. localeTable_data() lists its texts in this order.
const Time kTimes[] = {{0, 30, 0}, {9, 5, 7}, {12, 0, 0}, {13, 5, 7}, {23, 59, 59}};
}  // namespace

// The long time format from the six locale items, and the items read from real Linux locales. The locales
// are compiled from the system's locale sources into a temporary folder, so nothing outside it changes.
class TimeFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void localeTable_data();
  void localeTable();
  void formatFromItems_data();
  void formatFromItems();
  void itemsFromPosix_data();
  void itemsFromPosix();
  void builtInLocaleIsRead();
  void userLocaleComesFromTheEnvironment();
  void localeChangeRebuildsLongTime();

 private:
  QTemporaryDir locales_;
};

void TimeFormatTest::initTestCase() {
  QVERIFY(locales_.isValid());
  for (const char* name : {"en_US", "ru_RU", "de_DE", "fi_FI", "ta_IN"}) {
    QProcess localedef;
    // An output path with a slash makes localedef write there and not into the system's locale
    // archive. The folder bears the locale's name, since a lookup under LOCPATH goes by that.
    localedef.start("localedef", {"-i", name, "-f", "UTF-8", locales_.filePath(QString(name) + ".UTF-8")});
    QVERIFY2(localedef.waitForFinished(60000) && localedef.exitCode() == 0,
             qPrintable(QString("localedef %1 (package locales): %2").arg(name, localedef.readAllStandardError())));
  }
  // The C library looks under LOCPATH first. LC_ALL would override LC_TIME and LANG would stand in
  // for it, so with both gone LC_TIME alone decides.
  qputenv("LOCPATH", locales_.path().toLocal8Bit());
  qunsetenv("LC_ALL");
  qunsetenv("LANG");
}

void TimeFormatTest::cleanupTestCase() { qunsetenv("LOCPATH"); }

void TimeFormatTest::localeTable_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<int>("hour");
  QTest::addColumn<int>("minute");
  QTest::addColumn<int>("second");
  QTest::addColumn<QString>("expected");
  const QString ta_am = QStringLiteral("காலை"), ta_pm = QStringLiteral("மாலை");
  // The last row names a locale that initTestCase() does not compile. The defaults then show, with
  // no zero on the hour and a lower-case marker, as in 9:05:07 am.
  const struct {
    const char* label;
    const char* locale;
    QStringList texts;
  } rows[] = {
      {"C", "C", {"00:30:00", "09:05:07", "12:00:00", "13:05:07", "23:59:59"}},
      {"en_US", "en_US.UTF-8", {"12:30:00 AM", "09:05:07 AM", "12:00:00 PM", "01:05:07 PM", "11:59:59 PM"}},
      {"ru_RU", "ru_RU.UTF-8", {"00:30:00", "09:05:07", "12:00:00", "13:05:07", "23:59:59"}},
      {"de_DE", "de_DE.UTF-8", {"00:30:00", "09:05:07", "12:00:00", "13:05:07", "23:59:59"}},
      {"dot separator fi_FI", "fi_FI.UTF-8", {"00.30.00", "09.05.07", "12.00.00", "13.05.07", "23.59.59"}},
      {"marker first ta_IN",
       "ta_IN.UTF-8",
       {ta_am + " 12:30:00", ta_am + " 09:05:07", ta_pm + " 12:00:00", ta_pm + " 01:05:07", ta_pm + " 11:59:59"}},
      {"no data", "xx_XX.UTF-8", {"12:30:00 am", "9:05:07 am", "12:00:00 pm", "1:05:07 pm", "11:59:59 pm"}},
  };
  for (const auto& row : rows) {
    // The 5 is both the length of kTimes and the number of texts in each row, so a new time has to
    // be added in all three places.
    for (int i = 0; i < 5; ++i) {
      const Time t = kTimes[i];
      const QString time = QString::asprintf("%02d:%02d:%02d", t.hour, t.minute, t.second);
      QTest::addRow("%s %s", row.label, qPrintable(time)) << row.locale << t.hour << t.minute << t.second << row.texts[i];
    }
  }
}

void TimeFormatTest::localeTable() {
  QFETCH(QString, locale);
  QFETCH(int, hour);
  QFETCH(int, minute);
  QFETCH(int, second);
  QFETCH(QString, expected);
  const TTimeFormat format(TLocaleTimeItems::FromLocale(locale.toStdString()));
  QCOMPARE(QString::fromStdString(format.Render(hour, minute, second)), expected);
}

void TimeFormatTest::formatFromItems_data() {
  QTest::addColumn<QString>("leadingZero");
  QTest::addColumn<QString>("clock");
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("separator");
  QTest::addColumn<QString>("morning");
  QTest::addColumn<QString>("evening");
  QTest::addColumn<QTime>("time");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("expected");
  const QString n = kNone;
  // With nothing to go by, the format is 12-hour with no leading zero, a colon, and am or pm after
  // the time: 13:05:07 gives 1:05:07 pm.
  QTest::newRow("no items: afternoon") << n << n << n << n << n << n << QTime(13, 5, 7) << "h:mm:ss AMPM" << "1:05:07 pm";
  QTest::newRow("no items: after midnight") << n << n << n << n << n << n << QTime(0, 30) << "h:mm:ss AMPM"
                                            << "12:30:00 am";
  QTest::newRow("no items: noon") << n << n << n << n << n << n << QTime(12, 0) << "h:mm:ss AMPM" << "12:00:00 pm";
  QTest::newRow("24-hour with zero") << "1" << "1" << "0" << ":" << "AM" << "PM" << QTime(9, 5, 7) << "hh:mm:ss"
                                     << "09:05:07";
  QTest::newRow("24-hour without zero") << "0" << "1" << "0" << ":" << "AM" << "PM" << QTime(9, 5, 7) << "h:mm:ss"
                                        << "9:05:07";
  // A clock of 2 also counts as 24-hour, and there the marker is left out, so its position 1 has
  // no effect.
  QTest::newRow("24-hour ignores position") << "1" << "2" << "1" << ":" << "AM" << "PM" << QTime(23, 59, 59)
                                            << "hh:mm:ss" << "23:59:59";
  QTest::newRow("marker first") << "1" << "0" << "1" << ":" << "AM" << "PM" << QTime(9, 5, 7) << "AMPM hh:mm:ss"
                                << "AM 09:05:07";
  QTest::newRow("marker after, evening") << "0" << "0" << "0" << ":" << "AM" << "PM" << QTime(23, 0, 1)
                                         << "h:mm:ss AMPM" << "11:00:01 PM";
  QTest::newRow("text that is no number counts as 0") << "yes" << "x" << "" << ":" << "a" << "p" << QTime(13, 5, 7)
                                                      << "h:mm:ss AMPM" << "1:05:07 p";
  // The pattern keeps its colons whatever the separator is; the dot only shows in the rendered
  // time.
  QTest::newRow("dot separator") << "0" << "0" << "0" << "." << "am" << "pm" << QTime(9, 5, 7) << "h:mm:ss AMPM"
                                 << "9.05.07 am";
  // This separator has three characters and gives way to the colon.
  QTest::newRow("longer separator falls back") << "1" << "1" << "0" << " h " << "" << "" << QTime(9, 5, 7)
                                               << "hh:mm:ss" << "09:05:07";
  QTest::newRow("empty separator falls back") << "1" << "1" << "0" << "" << "" << "" << QTime(9, 5, 7) << "hh:mm:ss"
                                              << "09:05:07";
  // This character takes three bytes in UTF-8, so the length limit must count characters and not
  // bytes.
  QTest::newRow("one non-ASCII character separates") << "1" << "1" << "0" << QStringLiteral("时") << "" << ""
                                                     << QTime(9, 5, 7) << "hh:mm:ss"
                                                     << QStringLiteral("09时05时07");
  // Empty markers are not replaced by am and pm. The space beside the marker stays, hence the text
  // starts with one.
  QTest::newRow("empty markers") << "0" << "0" << "1" << ":" << "" << "" << QTime(13, 5, 7) << "AMPM h:mm:ss"
                                 << " 1:05:07";
}

void TimeFormatTest::formatFromItems() {
  QFETCH(QString, leadingZero);
  QFETCH(QString, clock);
  QFETCH(QString, position);
  QFETCH(QString, separator);
  QFETCH(QString, morning);
  QFETCH(QString, evening);
  QFETCH(QTime, time);
  QFETCH(QString, pattern);
  QFETCH(QString, expected);
  const TTimeFormat format(TLocaleTimeItems{Item(leadingZero), Item(clock), Item(position), Item(separator),
                                            Item(morning), Item(evening)});
  QCOMPARE(QString::fromStdString(format.Pattern()), pattern);
  QCOMPARE(QString::fromStdString(format.Render(time.hour(), time.minute(), time.second())), expected);
}

void TimeFormatTest::itemsFromPosix_data() {
  QTest::addColumn<QString>("timeFormat");
  QTest::addColumn<QString>("ampmFormat");
  QTest::addColumn<QString>("leadingZero");
  QTest::addColumn<QString>("clock");
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("separator");
  const QString n = kNone;
  QTest::newRow("%H:%M:%S") << "%H:%M:%S" << "" << "1" << "1" << "0" << ":";
  QTest::newRow("%T") << "%T" << "" << "1" << "1" << "0" << ":";
  QTest::newRow("%R") << "%R" << "" << "1" << "1" << "0" << ":";
  // %r is the locale's own 12-hour format, so the items come from the second column. Without one,
  // as in the next row, the result is that of %I:%M:%S %p.
  QTest::newRow("%r from the 12-hour format") << "%r" << "%I.%M.%S %p" << "1" << "0" << "0" << ".";
  QTest::newRow("%r with no 12-hour format") << "%r" << "" << "1" << "0" << "0" << ":";
  QTest::newRow("marker first") << "%p %I:%M:%S %Z" << "" << "1" << "0" << "1" << ":";
  QTest::newRow("lower-case marker first") << "%P%I:%M" << "" << "1" << "0" << "1" << ":";
  // %k and %l pad the hour with a space, which counts as no leading zero.
  QTest::newRow("space-padded 24-hour") << "%k:%M:%S" << "" << "0" << "1" << "0" << ":";
  QTest::newRow("space-padded 12-hour") << "%l:%M:%S %p" << "" << "0" << "0" << "0" << ":";
  QTest::newRow("no-padding flag") << "%-I.%M %p" << "" << "0" << "0" << "0" << ".";
  QTest::newRow("alternative digits") << "%OH:%OM:%OS" << "" << "1" << "1" << "0" << ":";
  // The separator is the text right after the hour; the words before it and the zone at the end do
  // not matter.
  QTest::newRow("literal text around") << "kl. %H.%M %z" << "" << "1" << "1" << "0" << ".";
  QTest::newRow("word after the hour") << QStringLiteral("%H时%M分%S秒") << "" << "1" << "1" << "0"
                                       << QStringLiteral("时");
  QTest::newRow("hour last") << "%M %H" << "" << "1" << "1" << "0" << "";
  QTest::newRow("empty") << "" << "" << n << n << n << n;
  // Without an hour the four items from the format are absent, but the markers, passed in
  // separately, are still expected.
  QTest::newRow("no hour") << "%Y-%m-%d" << "" << n << n << n << n;
}

void TimeFormatTest::itemsFromPosix() {
  QFETCH(QString, timeFormat);
  QFETCH(QString, ampmFormat);
  QFETCH(QString, leadingZero);
  QFETCH(QString, clock);
  QFETCH(QString, position);
  QFETCH(QString, separator);
  const TLocaleTimeItems items =
      TLocaleTimeItems::FromPosix(timeFormat.toStdString(), ampmFormat.toStdString(), "AM", "PM");
  QCOMPARE(Shown(items.LeadingZero), leadingZero);
  QCOMPARE(Shown(items.Clock), clock);
  QCOMPARE(Shown(items.MarkerPosition), position);
  QCOMPARE(Shown(items.Separator), separator);
  QCOMPARE(Shown(items.Morning), QString("AM"));
  QCOMPARE(Shown(items.Evening), QString("PM"));
}

void TimeFormatTest::builtInLocaleIsRead() {
  // C.UTF-8 is not one of the locales initTestCase() compiles. Missing data would show as kNone,
  // so these values prove that it was found.
  const TLocaleTimeItems items = TLocaleTimeItems::FromLocale("C.UTF-8");
  QCOMPARE(Shown(items.LeadingZero), QString("1"));
  QCOMPARE(Shown(items.Clock), QString("1"));
  QCOMPARE(Shown(items.MarkerPosition), QString("0"));
  QCOMPARE(Shown(items.Separator), QString(":"));
  QCOMPARE(Shown(items.Morning), QString("AM"));
  QCOMPARE(Shown(items.Evening), QString("PM"));
}

void TimeFormatTest::userLocaleComesFromTheEnvironment() {
  // Each step checks an item typical of its locale: the dot of fi_FI, the 12-hour clock of en_US,
  // and for the unknown xx_XX an absent marker, with nothing left over from en_US.
  qputenv("LC_TIME", "fi_FI.UTF-8");
  QCOMPARE(Shown(TLocaleTimeItems::FromLocale("").Separator), QString("."));
  qputenv("LC_TIME", "en_US.UTF-8");
  QCOMPARE(Shown(TLocaleTimeItems::FromLocale("").Clock), QString("0"));
  qputenv("LC_TIME", "xx_XX.UTF-8");
  QCOMPARE(Shown(TLocaleTimeItems::FromLocale("").Morning), kNone);
  qunsetenv("LC_TIME");
}

void TimeFormatTest::localeChangeRebuildsLongTime() {
  qputenv("LC_TIME", "ru_RU.UTF-8");
  // Drops a format that may have been built earlier, so that LongTime() reads the locale just set.
  TTimeFormat::Invalidate();
  QCOMPARE(QString::fromStdString(TTimeFormat::LongTime().Render(13, 5, 7)), QString("13:05:07"));
  qputenv("LC_TIME", "en_US.UTF-8");
  // The environment alone changes nothing: the format built for ru_RU is still in use.
  QCOMPARE(QString::fromStdString(TTimeFormat::LongTime().Render(13, 5, 7)), QString("13:05:07"));
  QEvent change(QEvent::LocaleChange);
  // sendEvent() delivers at once, so the next LongTime() already follows en_US and 13:05:07 turns
  // into 01:05:07 PM.
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  QCOMPARE(QString::fromStdString(TTimeFormat::LongTime().Render(13, 5, 7)), QString("01:05:07 PM"));
  qunsetenv("LC_TIME");
  TTimeFormat::Invalidate();
}

// Makes a QCoreApplication, so the test needs no display and localeChangeRebuildsLongTime() has an
// object to send its event to.
QTEST_GUILESS_MAIN(TimeFormatTest)
#include "tst_timeformat.moc"
