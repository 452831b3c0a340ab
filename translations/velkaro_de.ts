<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccessibleName</name>
    <message>
        <source>%1, column %2</source>
        <translation>%1, Spalte %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>free</source>
        <translation>frei</translation>
    </message>
    <message>
        <source>Die %1, not thrown yet</source>
        <translation>Würfel %1, noch nicht geworfen</translation>
    </message>
    <message>
        <source>Die %1 shows %2, held</source>
        <translation>Würfel %1 zeigt %2, gehalten</translation>
    </message>
    <message>
        <source>Die %1 shows %2</source>
        <translation>Würfel %1 zeigt %2</translation>
    </message>
    <message>
        <source>Throw, the game is over</source>
        <translation>Würfeln, das Spiel ist zu Ende</translation>
    </message>
    <message>
        <source>Throw, no throws left</source>
        <translation>Würfeln, keine Würfe mehr</translation>
    </message>
    <message>
        <source>Throw, 1 throw left</source>
        <translation>Würfeln, noch 1 Wurf</translation>
    </message>
    <message>
        <source>Throw, %1 throws left</source>
        <translation>Würfeln, noch %1 Würfe</translation>
    </message>
    <message>
        <source>Key %1 holds or releases it</source>
        <translation>Taste %1 hält den Würfel oder gibt ihn frei</translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <translation>%1, %2, %3</translation>
    </message>
</context>
<context>
    <name>Category</name>
    <message>
        <source>Ones</source>
        <translation>Einser</translation>
    </message>
    <message>
        <source>Twos</source>
        <translation>Zweier</translation>
    </message>
    <message>
        <source>Threes</source>
        <translation>Dreier</translation>
    </message>
    <message>
        <source>Fours</source>
        <translation>Vierer</translation>
    </message>
    <message>
        <source>Fives</source>
        <translation>Fünfer</translation>
    </message>
    <message>
        <source>Sixes</source>
        <translation>Sechser</translation>
    </message>
    <message>
        <source>1 Pair</source>
        <translation>Ein Paar</translation>
    </message>
    <message>
        <source>2 Pairs</source>
        <translation>Zwei Paare</translation>
    </message>
    <message>
        <source>3 Pairs</source>
        <translation>Drei Paare</translation>
    </message>
    <message>
        <source>2 Pair Color</source>
        <translation>Zwei Farbpaare</translation>
    </message>
    <message>
        <source>3 of a Kind</source>
        <translation>Dreierpasch</translation>
    </message>
    <message>
        <source>4 of a Kind</source>
        <translation>Viererpasch</translation>
    </message>
    <message>
        <source>5 of a Kind</source>
        <translation>Fünferpasch</translation>
    </message>
    <message>
        <source>Small Straight</source>
        <translation>Kleine Straße</translation>
    </message>
    <message>
        <source>Large Straight</source>
        <translation>Große Straße</translation>
    </message>
    <message>
        <source>Full Straight</source>
        <translation>Volle Straße</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>Flush</translation>
    </message>
    <message>
        <source>Color House</source>
        <translation>Farb-Full-House</translation>
    </message>
    <message>
        <source>Full House</source>
        <translation>Full House</translation>
    </message>
    <message>
        <source>Villa (3 + 3)</source>
        <translation>Villa (3 + 3)</translation>
    </message>
    <message>
        <source>Tower (2 + 4)</source>
        <translation>Turm (2 + 4)</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chance</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Kniffel</translation>
    </message>
</context>
<context>
    <name>CellTip</name>
    <message>
        <source>%1, column %2</source>
        <translation>%1, Spalte %2</translation>
    </message>
    <message>
        <source>%1: scratch, 0 points</source>
        <translation>%1: gestrichen, 0 Punkte</translation>
    </message>
    <message>
        <source>%1: 1 point</source>
        <translation>%1: 1 Punkt</translation>
    </message>
    <message>
        <source>%1: %2 points</source>
        <translation>%1: %2 Punkte</translation>
    </message>
    <message>
        <source>The computer&apos;s turn</source>
        <translation>Der Computer ist am Zug</translation>
    </message>
</context>
<context>
    <name>ConfigWriteError</name>
    <message>
        <source>The lock file %1 cannot be created.</source>
        <translation>Die Sperrdatei %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Another program has held the lock file %1 for %2 seconds.</source>
        <translation>Ein anderes Programm hält die Sperrdatei %1 seit %2 Sekunden.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Schreiben in %1 nicht möglich</translation>
    </message>
    <message>
        <source>The directory %1 cannot be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source> It is left as it is: a file this large is not a configuration file of this game.</source>
        <translation> Sie bleibt unverändert: Eine so große Datei ist keine Konfigurationsdatei dieses Spiels.</translation>
    </message>
    <message>
        <source>The file would grow to more than %1 MiB, more than this game reads; it is left as it is.</source>
        <translation>Die Datei würde auf mehr als %1 MiB wachsen, mehr als dieses Spiel liest; sie bleibt unverändert.</translation>
    </message>
</context>
<context>
    <name>PlayerFile</name>
    <message>
        <source>No such file or directory.</source>
        <translation>Datei oder Verzeichnis nicht gefunden.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is too large (more than %1).</source>
        <translation>Sie ist zu groß (mehr als %1).</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Verzeichnis</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RuleSet</name>
    <message>
        <source>Yathzee (&amp;Swedish)</source>
        <translation>Yatzy (&amp;schwedisch)</translation>
    </message>
    <message>
        <source>&amp;Yathzee (American)</source>
        <translation>&amp;Yahtzee (amerikanisch)</translation>
    </message>
    <message>
        <source>&amp;Kismet</source>
        <translation>&amp;Kismet</translation>
    </message>
    <message>
        <source>&amp;Maxi Yathzee</source>
        <translation>&amp;Maxi Yatzy</translation>
    </message>
    <message>
        <source>&amp;Triple Yathzee</source>
        <translation>&amp;Triple Yahtzee</translation>
    </message>
    <message>
        <source>HighScores (Swedish Yahtzee)</source>
        <translation>Bestenliste (Yatzy, schwedisch)</translation>
    </message>
    <message>
        <source>HighScores (American Yahtzee)</source>
        <translation>Bestenliste (Yahtzee, amerikanisch)</translation>
    </message>
    <message>
        <source>HighScores (Kismet)</source>
        <translation>Bestenliste (Kismet)</translation>
    </message>
    <message>
        <source>HighScores (Maxi Yahtzee)</source>
        <translation>Bestenliste (Maxi Yatzy)</translation>
    </message>
    <message>
        <source>HighScores (Triple Yahtzee)</source>
        <translation>Bestenliste (Triple Yahtzee)</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>American</source>
        <translation>Amerikanisch</translation>
    </message>
    <message>
        <source>Kismet</source>
        <translation>Kismet</translation>
    </message>
    <message>
        <source>Maxi</source>
        <translation>Maxi</translation>
    </message>
    <message>
        <source>Triple</source>
        <translation>Dreifach</translation>
    </message>
</context>
<context>
    <name>velkaro::CoachWindow</name>
    <message>
        <source>Coach</source>
        <translation>Coach</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Holds the dice of the best choice</source>
        <translation>Hält die Würfel der besten Wahl</translation>
    </message>
    <message>
        <source>Next best choices:</source>
        <translation>Nächstbeste Möglichkeiten:</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>At start</source>
        <translation>Zu Beginn</translation>
    </message>
    <message>
        <source>Given away</source>
        <translation>Verschenkt</translation>
    </message>
    <message>
        <source>Luck</source>
        <translation>Glück</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>The coach has no advice for %1.</source>
        <translation>Der Coach hat keinen Rat für %1.</translation>
    </message>
    <message>
        <source>Book Small Straight in column 3 for 60</source>
        <translation>Trage 60 bei Kleine Straße in Spalte 3 ein</translation>
    </message>
    <message>
        <source>Preparing the coach for %1…</source>
        <translation>Der Coach wird für %1 vorbereitet…</translation>
    </message>
    <message>
        <source>Throw all dice</source>
        <translation>Alle Würfel werfen</translation>
    </message>
    <message>
        <source>Hold %1 and throw</source>
        <translation>%1 halten und würfeln</translation>
    </message>
    <message>
        <source>Book %1 in column %2 for %3</source>
        <translation>Trage %3 bei %1 in Spalte %2 ein</translation>
    </message>
    <message>
        <source>Book %1 for %2</source>
        <translation>Trage %2 bei %1 ein</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1 s</translation>
    </message>
    <message>
        <source>Advice for %1</source>
        <translation>Rat für %1</translation>
    </message>
    <message>
        <source>The game goes on meanwhile.</source>
        <translation>Das Spiel geht währenddessen weiter.</translation>
    </message>
    <message>
        <source>Hold %1</source>
        <translation>%1 halten</translation>
    </message>
    <message>
        <source>Die shows %1</source>
        <translation>Würfel zeigt %1</translation>
    </message>
    <message>
        <source>Before the first throw</source>
        <translation>Vor dem ersten Wurf</translation>
    </message>
    <message>
        <source>Expected final total from here: %1</source>
        <translation>Erwartete Endsumme von hier: %1</translation>
    </message>
    <message>
        <source>No throws left</source>
        <translation>Keine Würfe mehr</translation>
    </message>
    <message>
        <source>1 throw left</source>
        <translation>Noch 1 Wurf</translation>
    </message>
    <message>
        <source>%1 throws left</source>
        <translation>Noch %1 Würfe</translation>
    </message>
    <message>
        <source>Expected final total: %1</source>
        <translation>Erwartete Endsumme: %1</translation>
    </message>
    <message>
        <source>%1 gives away %2</source>
        <translation>%1 verschenkt %2</translation>
    </message>
    <message>
        <source>%1 in column %2 for %3</source>
        <translation>%1 in Spalte %2: %3 Punkte</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1: %2 Punkte</translation>
    </message>
    <message>
        <source>Last booking, %1: %2</source>
        <translation>Letzter Eintrag, %1: %2</translation>
    </message>
    <message>
        <source>Last booking: %1</source>
        <translation>Letzter Eintrag: %1</translation>
    </message>
    <message>
        <source>Its throw was not seen, so its cost is not known.</source>
        <translation>Der Wurf wurde nicht gesehen, die Kosten sind daher unbekannt.</translation>
    </message>
    <message>
        <source>Cost against the best choice: %1</source>
        <translation>Kosten gegenüber der besten Wahl: %1</translation>
    </message>
    <message>
        <source>The best was: %1</source>
        <translation>Am besten war: %1</translation>
    </message>
    <message>
        <source>The game is over</source>
        <translation>Das Spiel ist zu Ende</translation>
    </message>
    <message>
        <source>%1: expected %2 at the start, the choices gave away %3, the luck of the dice %4, total %5</source>
        <translation>%1: erwartet %2 zu Beginn, die Entscheidungen verschenkten %3, das Würfelglück %4, gesamt %5</translation>
    </message>
    <message>
        <source>Luck: the total minus the expectation at the start, plus what the choices gave away.</source>
        <translation>Glück: die Summe minus der Erwartung zu Beginn, plus was die Entscheidungen verschenkt haben.</translation>
    </message>
    <message>
        <source>Some choices were made before the coach saw their throw; they count as giving nothing away.</source>
        <translation>Einige Entscheidungen wurden getroffen, bevor der Coach ihren Wurf sah; sie zählen, als hätten sie nichts verschenkt.</translation>
    </message>
    <message>
        <source>Cost against the best choice: %1, it was the best</source>
        <translation>Kosten gegenüber der besten Wahl: %1, es war die beste</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Chance to win: %1</source>
        <translation>Gewinnchance: %1</translation>
    </message>
    <message>
        <source>Best for points: %1, %2. Best to win: %3, %4.</source>
        <translation>Am besten für die Punkte: %1, %2. Am besten zum Gewinnen: %3, %4.</translation>
    </message>
</context>
<context>
    <name>velkaro::ComputerNote</name>
    <message>
        <source>Computer player</source>
        <translation>Computerspieler</translation>
    </message>
    <message>
        <source>Preparing the computer&apos;s play for %1</source>
        <translation>Das Spiel des Computers für %1 wird vorbereitet</translation>
    </message>
    <message>
        <source>The computer could not work out how to play %1, and does not play. It tries again with the next new game.</source>
        <translation>Der Computer konnte nicht ermitteln, wie %1 zu spielen ist, und spielt nicht. Er versucht es beim nächsten neuen Spiel erneut.</translation>
    </message>
    <message>
        <source>Estimating the time left...</source>
        <translation>Restzeit wird geschätzt...</translation>
    </message>
    <message>
        <source>About %1 s left</source>
        <translation>Noch etwa %1 s</translation>
    </message>
    <message>
        <source>The demonstration is stopped. New Game starts another one.</source>
        <translation>Die Vorführung ist angehalten. Neues Spiel startet eine neue.</translation>
    </message>
    <message>
        <source>The computer is working out how to play %1, playing by a quick estimate until the table is ready. This happens once; later games use the table from the start.</source>
        <translation>Der Computer ermittelt, wie %1 zu spielen ist, und spielt nach einer schnellen Schätzung, bis die Tabelle fertig ist. Das geschieht einmal; spätere Spiele nutzen die Tabelle von Anfang an.</translation>
    </message>
</context>
<context>
    <name>velkaro::ConnectionLabel</name>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Signed in as %1</source>
        <translation>Angemeldet als %1</translation>
    </message>
    <message>
        <source>Signing in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Reconnecting in %1 s</source>
        <translation>Neue Verbindung in %1 s</translation>
    </message>
    <message>
        <source>The connection to the server was lost. The next attempt to connect again is in %1 s.</source>
        <translation>Die Verbindung zum Server ist abgebrochen. Der nächste Versuch, sie wiederherzustellen, folgt in %1 s.</translation>
    </message>
    <message>
        <source>Online, waiting for invitations</source>
        <translation>Online, wartet auf Einladungen</translation>
    </message>
    <message>
        <source>Signed in as %1, waiting for an invitation to a table. To host a table, choose Play Online... again.</source>
        <translation>Angemeldet als %1, wartet auf eine Einladung an einen Tisch. Um selbst einen Tisch zu eröffnen, wählen Sie erneut Online spielen...</translation>
    </message>
</context>
<context>
    <name>velkaro::GuestDialog</name>
    <message>
        <source>Waiting for the seats at the table…</source>
        <translation>Warte auf die Plätze am Tisch…</translation>
    </message>
    <message>
        <source>Seated so far:</source>
        <translation>Bisher am Tisch:</translation>
    </message>
    <message>
        <source>%1 (at %2)</source>
        <translation>%1 (bei %2)</translation>
    </message>
    <message>
        <source>nobody yet</source>
        <translation>noch niemand</translation>
    </message>
    <message>
        <source>Join an Online Table</source>
        <translation>An einem Online-Tisch teilnehmen</translation>
    </message>
    <message>
        <source>%1&apos;s table, a game of %2. %1 arranges the seats; who sits at this machine?</source>
        <translation>%1s Tisch, eine Partie %2. %1 verteilt die Plätze; wer sitzt an diesem Rechner?</translation>
    </message>
    <message>
        <source>%1&apos;s table. %1 arranges the seats; who sits at this machine?</source>
        <translation>%1s Tisch. %1 verteilt die Plätze; wer sitzt an diesem Rechner?</translation>
    </message>
    <message>
        <source>&amp;Join</source>
        <translation>&amp;Teilnehmen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>velkaro::HelpViewer</name>
    <message>
        <source>Velkaro Help</source>
        <translation>Velkaro-Hilfe</translation>
    </message>
    <message>
        <source>Cannot open the help file %1: %2</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>It is not a text file.</source>
        <translation>Es ist keine Textdatei.</translation>
    </message>
</context>
<context>
    <name>velkaro::HostDialog</name>
    <message>
        <source>left</source>
        <translation>gegangen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address such as anna@example.org.</source>
        <translation>„%1“ ist keine Adresse wie anna@example.org.</translation>
    </message>
    <message>
        <source>At most %1 other machines can be invited: the table has six seats.</source>
        <translation>Höchstens %1 andere Rechner können eingeladen werden: Der Tisch hat sechs Plätze.</translation>
    </message>
    <message>
        <source>joined</source>
        <translation>dabei</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgewiesen</translation>
    </message>
    <message>
        <source>invited</source>
        <translation>eingeladen</translation>
    </message>
    <message>
        <source>declined</source>
        <translation>abgesagt</translation>
    </message>
    <message>
        <source>%1 (at %2)</source>
        <translation>%1 (bei %2)</translation>
    </message>
    <message>
        <source>The table has six seats: %1 players have joined.</source>
        <translation>Der Tisch hat sechs Plätze: %1 Spieler sind dabei.</translation>
    </message>
    <message>
        <source>Waiting for an invitee to join.</source>
        <translation>Warten, bis ein Eingeladener teilnimmt.</translation>
    </message>
    <message>
        <source>Arrange the seats, then start the game.</source>
        <translation>Ordnen Sie die Plätze und starten Sie dann das Spiel.</translation>
    </message>
    <message>
        <source>Host an Online Table</source>
        <translation>Einen Online-Tisch eröffnen</translation>
    </message>
    <message>
        <source>&amp;Rules:</source>
        <translation>&amp;Regeln:</translation>
    </message>
    <message>
        <source>Your players:</source>
        <translation>Ihre Spieler:</translation>
    </message>
    <message>
        <source>&amp;Invite (addresses such as anna@example.org):</source>
        <translation>&amp;Einladen (Adressen wie anna@example.org):</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>Ent&amp;fernen</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>Send &amp;Invitations</source>
        <translation>Einladungen &amp;senden</translation>
    </message>
    <message>
        <source>Seats at the table, in the order of play:</source>
        <translation>Die Plätze am Tisch, in der Reihenfolge des Spiels:</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>S&amp;tarten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 is asked to be your contact.</source>
        <translation>%1 wird gefragt, Ihr Kontakt zu werden.</translation>
    </message>
    <message>
        <source>online</source>
        <translation>online</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>asked</source>
        <translation>gefragt</translation>
    </message>
    <message>
        <source>not shared</source>
        <translation>nicht geteilt</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Not joined yet, and left out if the game starts now: %1. Start again to play without them.</source>
        <translation>Noch nicht beigetreten und ausgelassen, wenn das Spiel jetzt beginnt: %1. Erneut Starten, um ohne sie zu spielen.</translation>
    </message>
    <message>
        <source>&amp;Start Without Them</source>
        <translation>Ohne sie &amp;starten</translation>
    </message>
    <message>
        <source>C&amp;ontacts:</source>
        <translation>K&amp;ontakte:</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>In&amp;vite Contact</source>
        <translation>Kontakt ein&amp;laden</translation>
    </message>
    <message>
        <source>Add a contact by its address:</source>
        <translation>Einen Kontakt über seine Adresse hinzufügen:</translation>
    </message>
    <message>
        <source>Add &amp;Contact</source>
        <translation>&amp;Kontakt hinzufügen</translation>
    </message>
</context>
<context>
    <name>velkaro::OnlineGame</name>
    <message>
        <source>it sent too many messages</source>
        <translation>er hat zu viele Nachrichten gesendet</translation>
    </message>
    <message>
        <source>it made a move that is not allowed</source>
        <translation>er hat einen unerlaubten Zug gemacht</translation>
    </message>
    <message>
        <source>its game no longer agreed with the others&apos;</source>
        <translation>sein Spiel stimmte nicht mehr mit dem der anderen überein</translation>
    </message>
    <message>
        <source>it held up a throw</source>
        <translation>er hat einen Wurf aufgehalten</translation>
    </message>
    <message>
        <source>its dice did not check out</source>
        <translation>seine Würfel waren nicht stimmig</translation>
    </message>
    <message>
        <source>it sent messages that break the table&apos;s rules</source>
        <translation>er hat Nachrichten gesendet, die gegen die Regeln des Tisches verstoßen</translation>
    </message>
    <message>
        <source>%1&apos;s seat is played by the computer</source>
        <translation>Den Platz von %1 spielt der Computer</translation>
    </message>
    <message>
        <source>This machine was dropped from the table: %1</source>
        <translation>Dieser Rechner wurde vom Tisch entfernt: %1</translation>
    </message>
    <message>
        <source>%1 was dropped: %2</source>
        <translation>%1 wurde entfernt: %2</translation>
    </message>
    <message>
        <source>The table needs another version of Velkaro.</source>
        <translation>Der Tisch braucht eine andere Version von Velkaro.</translation>
    </message>
    <message>
        <source>The table has no seat for this machine.</source>
        <translation>Der Tisch hat keinen Platz für diesen Rechner.</translation>
    </message>
    <message>
        <source>The game could not be taken up again: the others&apos; record of it did not check out.</source>
        <translation>Das Spiel konnte nicht wieder aufgenommen werden: die Aufzeichnung der anderen war nicht stimmig.</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Verbindung wird wiederhergestellt…</translation>
    </message>
    <message>
        <source>This window&apos;s game no longer agrees with the table&apos;s, so it stops here.</source>
        <translation>Das Spiel dieses Fensters stimmt nicht mehr mit dem des Tisches überein und hört hier auf.</translation>
    </message>
    <message>
        <source>Say something to the table</source>
        <translation>Sag etwas zum Tisch</translation>
    </message>
    <message>
        <source>%1 lost the connection; waiting %2</source>
        <translation>%1 hat die Verbindung verloren; Wartezeit %2</translation>
    </message>
    <message>
        <source>its turn ran out of time</source>
        <translation>seine Zeit für den Zug ist abgelaufen</translation>
    </message>
    <message>
        <source>it did not take its part in the dice in time</source>
        <translation>er hat sich nicht rechtzeitig an den Würfeln beteiligt</translation>
    </message>
    <message>
        <source>%1&apos;s turn ends in %2</source>
        <translation>Der Zug von %1 endet in %2</translation>
    </message>
    <message>
        <source>%1 took back %2</source>
        <translation>%1 hat %2 zurückgenommen</translation>
    </message>
    <message>
        <source>%1 took back a booking</source>
        <translation>%1 hat einen Eintrag zurückgenommen</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>Drag to make the chat taller or shorter</source>
        <translation>Ziehen, um den Chat höher oder niedriger zu machen</translation>
    </message>
    <message>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
</context>
<context>
    <name>velkaro::OnlineLobby</name>
    <message>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>%1&apos;s table is gone: %1 has closed it.</source>
        <translation>%1s Tisch gibt es nicht mehr: %1 hat ihn geschlossen.</translation>
    </message>
    <message>
        <source>%1 has closed the table.</source>
        <translation>%1 hat den Tisch geschlossen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Finish joining the table first.</source>
        <translation>Treten Sie zuerst dem Tisch bei.</translation>
    </message>
    <message>
        <source>Making the table on the server…</source>
        <translation>Der Tisch wird auf dem Server angelegt…</translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Das Spiel startet…</translation>
    </message>
    <message>
        <source>%1 invites you to a game of %2</source>
        <translation>%1 lädt Sie zu einer Partie %2 ein</translation>
    </message>
    <message>
        <source>%1 invites you to a game</source>
        <translation>%1 lädt Sie zu einer Partie ein</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Teilnehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Absagen</translation>
    </message>
    <message>
        <source>Entering %1&apos;s table…</source>
        <translation>Zu %1s Tisch…</translation>
    </message>
    <message>
        <source>Waiting for an invitee to join.</source>
        <translation>Warten, bis ein Eingeladener teilnimmt.</translation>
    </message>
    <message>
        <source>Waiting for %1 to start the game.</source>
        <translation>Warten, bis %1 das Spiel startet.</translation>
    </message>
    <message>
        <source>The table could not be made on the server: %1</source>
        <translation>Der Tisch konnte nicht auf dem Server angelegt werden: %1</translation>
    </message>
    <message>
        <source>%1&apos;s table could not be entered: %2</source>
        <translation>%1s Tisch war nicht zu erreichen: %2</translation>
    </message>
    <message>
        <source>%1&apos;s table runs another version of online play; this program cannot join it.</source>
        <translation>%1s Tisch nutzt eine andere Version des Online-Spiels; dieses Programm kann nicht teilnehmen.</translation>
    </message>
    <message>
        <source>The game at %1&apos;s table has started without you.</source>
        <translation>Das Spiel an %1s Tisch hat ohne Sie begonnen.</translation>
    </message>
    <message>
        <source>%1&apos;s table is full.</source>
        <translation>%1s Tisch ist voll.</translation>
    </message>
    <message>
        <source>%1&apos;s table did not take you in.</source>
        <translation>%1s Tisch hat Sie nicht aufgenommen.</translation>
    </message>
    <message>
        <source>%1 asks for a rematch</source>
        <translation>%1 bittet um eine Revanche</translation>
    </message>
    <message>
        <source>%1. You can join once this game is over.</source>
        <translation>%1. Sie können beitreten, sobald dieses Spiel zu Ende ist.</translation>
    </message>
    <message>
        <source>%1 asks to be your contact and to see when you are online.</source>
        <translation>%1 möchte Ihr Kontakt werden und sehen, wann Sie online sind.</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Refuse</source>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Nobody took up the rematch.</source>
        <translation>Niemand hat die Revanche angenommen.</translation>
    </message>
    <message>
        <source>The rematch could not be started.</source>
        <translation>Die Revanche konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Waiting for %1 to take up the rematch.</source>
        <translation>Warten, bis %1 die Revanche annimmt.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>velkaro::RecordsKeeper</name>
    <message>
        <source>The game records in %1 could not be read. The file was renamed to %2, and a new one was begun.</source>
        <translation>Die Spielaufzeichnungen in %1 konnten nicht gelesen werden. Die Datei wurde in %2 umbenannt, und eine neue wurde begonnen.</translation>
    </message>
    <message>
        <source>The game records in %1 come from a newer version of Velkaro. They are shown in the statistics, but no game is added to them.</source>
        <translation>Die Spielaufzeichnungen in %1 stammen von einer neueren Version von Velkaro. Sie werden in der Statistik gezeigt, aber es werden keine Spiele hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>velkaro::ResumeNote</name>
    <message>
        <source>Resume the unfinished game of %1 (%2, turn %3)?</source>
        <translation>Das nicht beendete Spiel %1 (%2, Runde %3) fortsetzen?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Rejoin %1&apos;s table (%2, turn %3)?</source>
        <translation>Zurück an %1s Tisch (%2, Runde %3)?</translation>
    </message>
    <message>
        <source>Rejoin</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>velkaro::ScoreSheetWindow</name>
    <message>
        <source>Score Sheet</source>
        <translation>Punkteblatt</translation>
    </message>
    <message>
        <source>whose turn it is</source>
        <translation>ist am Zug</translation>
    </message>
    <message>
        <source>Chance to win</source>
        <translation>Gewinnchance</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>velkaro::SeatEditor</name>
    <message>
        <source>Players at this machine:</source>
        <translation>Spieler an diesem Rechner:</translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation>Name von Spieler %1</translation>
    </message>
</context>
<context>
    <name>velkaro::SignInDialog</name>
    <message>
        <source>Play Online</source>
        <translation>Online spielen</translation>
    </message>
    <message>
        <source>Sign in with your XMPP (Jabber) account to host a table or to be invited to one.</source>
        <translation>Melden Sie sich mit Ihrem XMPP-Konto (Jabber) an, um einen Tisch zu eröffnen oder an einen eingeladen zu werden.</translation>
    </message>
    <message>
        <source>name@example.org</source>
        <translation>name@example.org</translation>
    </message>
    <message>
        <source>&amp;Remember the password in the desktop&apos;s keyring</source>
        <translation>Passwort im Schlüsselbund des Desktops &amp;merken</translation>
    </message>
    <message>
        <source>Asking the desktop&apos;s keyring...</source>
        <translation>Der Schlüsselbund des Desktops wird gefragt...</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adresse:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>host:port, empty for the address&apos;s own</source>
        <translation>Host:Port, leer für den der Adresse</translation>
    </message>
    <message>
        <source>found through the server</source>
        <translation>wird über den Server gefunden</translation>
    </message>
    <message>
        <source>&amp;Server:</source>
        <translation>&amp;Server:</translation>
    </message>
    <message>
        <source>&amp;Conference service:</source>
        <translation>&amp;Konferenzdienst:</translation>
    </message>
    <message>
        <source>&amp;Trust This Certificate</source>
        <translation>Diesem &amp;Zertifikat vertrauen</translation>
    </message>
    <message>
        <source>Sign &amp;In</source>
        <translation>A&amp;nmelden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>No keyring answers on this desktop (no Secret Service), so the password cannot be remembered.</source>
        <translation>Auf diesem Desktop antwortet kein Schlüsselbund (kein Secret Service), daher kann das Passwort nicht gemerkt werden.</translation>
    </message>
    <message>
        <source>The keyring did not give the remembered password (%1). Type the password to sign in.</source>
        <translation>Der Schlüsselbund hat das gemerkte Passwort nicht herausgegeben (%1). Geben Sie das Passwort ein, um sich anzumelden.</translation>
    </message>
    <message>
        <source>Type your XMPP address, as name@example.org.</source>
        <translation>Geben Sie Ihre XMPP-Adresse ein, etwa name@example.org.</translation>
    </message>
    <message>
        <source>Type your password.</source>
        <translation>Geben Sie Ihr Passwort ein.</translation>
    </message>
    <message>
        <source>Write the server as host:port, for example xmpp.example.org:5222, or leave it empty.</source>
        <translation>Geben Sie den Server als Host:Port ein, zum Beispiel xmpp.example.org:5222, oder lassen Sie das Feld leer.</translation>
    </message>
    <message>
        <source>Signing in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached. Check the address (and the server, if you gave one) and the connection to the Internet.</source>
        <translation>Der Server %1 ist nicht erreichbar. Prüfen Sie die Adresse (und den Server, falls Sie einen angegeben haben) und die Verbindung zum Internet.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted: no authority this computer knows has signed it.</source>
        <translation>Dem Zertifikat von %1 wird nicht vertraut: Keine Stelle, die dieser Computer kennt, hat es signiert.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted: no authority this computer knows has signed it. Its SHA-256 fingerprint is
%2
Trust it only if your server&apos;s operator gives you the same fingerprint.</source>
        <translation>Dem Zertifikat von %1 wird nicht vertraut: Keine Stelle, die dieser Computer kennt, hat es signiert. Sein SHA-256-Fingerabdruck ist
%2
Vertrauen Sie ihm nur, wenn der Betreiber Ihres Servers Ihnen denselben Fingerabdruck nennt.</translation>
    </message>
    <message>
        <source>The password is wrong: %1 did not accept it for %2.</source>
        <translation>Das Passwort ist falsch: %1 hat es für %2 nicht angenommen.</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Signed in. The keyring is storing the password...</source>
        <translation>Angemeldet. Der Schlüsselbund speichert das Passwort...</translation>
    </message>
    <message>
        <source>Signed in.</source>
        <translation>Angemeldet.</translation>
    </message>
    <message>
        <source>You are signed in, but the keyring did not remember the password (%1). You will be asked for it next time.</source>
        <translation>Sie sind angemeldet, aber der Schlüsselbund hat das Passwort nicht gespeichert (%1). Beim nächsten Mal werden Sie danach gefragt.</translation>
    </message>
    <message>
        <source>You are signed in, but the keyring did not forget the password (%1).</source>
        <translation>Sie sind angemeldet, aber der Schlüsselbund hat das Passwort nicht vergessen (%1).</translation>
    </message>
</context>
<context>
    <name>velkaro::StandingsWindow</name>
    <message>
        <source>Standings</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Score Sheet</source>
        <translation>Punkteblatt</translation>
    </message>
    <message>
        <source>Shows every player&apos;s card</source>
        <translation>Zeigt die Blätter aller Spieler</translation>
    </message>
    <message>
        <source>%1 wins with %2</source>
        <translation>%1 gewinnt mit %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 share first place</source>
        <translation>%1 teilen sich den ersten Platz</translation>
    </message>
    <message>
        <source>%1.</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1. %2, %3</source>
        <translation>%1. %2, %3</translation>
    </message>
    <message>
        <source>All %1 players share the lead with %2</source>
        <translation>Alle %1 Spieler teilen sich die Führung mit %2</translation>
    </message>
    <message>
        <source>%1 leads with %2</source>
        <translation>%1 führt mit %2</translation>
    </message>
    <message>
        <source>%1 share the lead with %2</source>
        <translation>%1 teilen sich die Führung mit %2</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>chance to win %1</source>
        <translation>Gewinnchance %1</translation>
    </message>
    <message>
        <source>&amp;Play Again</source>
        <translation>&amp;Noch einmal spielen</translation>
    </message>
    <message>
        <source>Invites the same machines to another game with the same seats</source>
        <translation>Lädt dieselben Computer zu einem weiteren Spiel mit denselben Plätzen ein</translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>the dice fit</source>
        <translation>die Würfel passen</translation>
    </message>
    <message>
        <source>Grand Total</source>
        <translation>Gesamtsumme</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>upper sum</comment>
        <translation>Summe oben</translation>
    </message>
    <message>
        <source>Bonus</source>
        <comment>upper bonus</comment>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>card total</comment>
        <translation>Endsumme</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spiel</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Neues Spiel</translation>
    </message>
    <message>
        <source>&amp;High Scores...</source>
        <translation>Be&amp;stenliste...</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regeln</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation>&amp;Ton</translation>
    </message>
    <message>
        <source>&amp;Players...</source>
        <translation>&amp;Spieler...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber...</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Würfeln</translation>
    </message>
    <message>
        <source>Sorry, no high score... Better luck next time!</source>
        <translation>Leider kein Platz in der Bestenliste... Mehr Glück beim nächsten Mal!</translation>
    </message>
    <message>
        <source>Velkaro 2.2
Released: 24th November 97</source>
        <translation>Velkaro 2.2
Veröffentlicht: 24. November 97</translation>
    </message>
    <message>
        <source>The game is over.</source>
        <translation>Das Spiel ist zu Ende.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&amp;Coach</source>
        <translation>&amp;Coach</translation>
    </message>
    <message>
        <source>Score &amp;Sheet</source>
        <translation>&amp;Punkteblatt</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>&amp;Zoom Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>The card is shown at %1%: at %2% it would not fit the screen.</source>
        <translation>Die Karte wird mit %1&#xa0;% gezeigt: mit %2&#xa0;% passt sie nicht auf den Bildschirm.</translation>
    </message>
    <message>
        <source>At %1% the card would not fit the screen.</source>
        <translation>Mit %1&#xa0;% passt die Karte nicht auf den Bildschirm.</translation>
    </message>
    <message>
        <source>S&amp;tatistics...</source>
        <translation>S&amp;tatistik...</translation>
    </message>
    <message>
        <source>Re&amp;view Last Game...</source>
        <translation>Letztes Spiel &amp;durchgehen...</translation>
    </message>
    <message>
        <source>No game records are kept.</source>
        <translation>Es werden keine Spielaufzeichnungen geführt.</translation>
    </message>
    <message>
        <source>Play &amp;Online...</source>
        <translation>&amp;Online spielen...</translation>
    </message>
    <message>
        <source>&amp;Leave the Table</source>
        <translation>Tisch &amp;verlassen</translation>
    </message>
    <message>
        <source>Leave the table? The computer plays your seats for the others.</source>
        <translation>Den Tisch verlassen? Der Computer spielt deine Plätze für die anderen.</translation>
    </message>
    <message>
        <source>%1&apos;s turn - Velkaro 2.2</source>
        <translation>%1 ist am Zug - Velkaro 2.2</translation>
    </message>
    <message>
        <source>The game at %1&apos;s table was played as %2: sign in as %2 to rejoin it.</source>
        <translation>Das Spiel an %1s Tisch wurde als %2 gespielt: Melden Sie sich als %2 an, um zurückzukehren.</translation>
    </message>
    <message>
        <source>This window is at a table already.</source>
        <translation>Dieses Fenster sitzt schon an einem Tisch.</translation>
    </message>
    <message>
        <source>The game could not be taken up again: the others&apos; record of it did not check out.</source>
        <translation>Das Spiel konnte nicht wieder aufgenommen werden: die Aufzeichnung der anderen war nicht stimmig.</translation>
    </message>
    <message>
        <source>%1&apos;s table did not take you in.</source>
        <translation>%1s Tisch hat Sie nicht aufgenommen.</translation>
    </message>
    <message>
        <source>%1&apos;s table is gone: its game is over.</source>
        <translation>%1s Tisch gibt es nicht mehr: das Spiel ist vorbei.</translation>
    </message>
    <message>
        <source>%1&apos;s table could not be entered: %2</source>
        <translation>%1s Tisch konnte nicht betreten werden: %2</translation>
    </message>
    <message>
        <source>Chance to &amp;Win</source>
        <translation>Ge&amp;winnchance</translation>
    </message>
    <message>
        <source>Whole &amp;Table</source>
        <translation>Ganzer T&amp;isch</translation>
    </message>
    <message>
        <source>St&amp;andings</source>
        <translation>&amp;Ergebnis</translation>
    </message>
    <message>
        <source>T&amp;urn Sound</source>
        <translation>Signal zum &amp;Zug</translation>
    </message>
</context>
<context>
    <name>velkaro::THighscore</name>
    <message>
        <source>Highscores</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Bist du sicher?</translation>
    </message>
</context>
<context>
    <name>velkaro::TNamnInput</name>
    <message>
        <source>Congratulations</source>
        <translation>Glückwunsch</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Dein Name</translation>
    </message>
    <message>
        <source>You got a highscore!</source>
        <translation>Du bist in der Bestenliste!</translation>
    </message>
    <message>
        <source>Please enter your name:</source>
        <translation>Bitte gib deinen Namen ein:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayerSettings</name>
    <message>
        <source>Player Settings</source>
        <translation>Spielereinstellungen</translation>
    </message>
    <message>
        <source>Number of Players</source>
        <translation>Anzahl der Spieler</translation>
    </message>
    <message>
        <source>Player Names</source>
        <translation>Namen der Spieler</translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation>Name von Spieler %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Who plays seat %1</source>
        <translation>Wer spielt Platz %1</translation>
    </message>
    <message>
        <source>Played by</source>
        <translation>Gespielt von</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Mensch</translation>
    </message>
    <message>
        <source>Computer (easy)</source>
        <translation>Computer (leicht)</translation>
    </message>
    <message>
        <source>Computer (good)</source>
        <translation>Computer (gut)</translation>
    </message>
    <message>
        <source>Computer (expert)</source>
        <translation>Computer (Experte)</translation>
    </message>
    <message>
        <source>Computer (master)</source>
        <translation>Computer (Meister)</translation>
    </message>
    <message>
        <source>%1 (easy)</source>
        <translation>%1 (leicht)</translation>
    </message>
    <message>
        <source>%1 (good)</source>
        <translation>%1 (gut)</translation>
    </message>
    <message>
        <source>%1 (expert)</source>
        <translation>%1 (Experte)</translation>
    </message>
    <message>
        <source>%1 (master)</source>
        <translation>%1 (Meister)</translation>
    </message>
    <message>
        <source>Player %1</source>
        <translation>Spieler %1</translation>
    </message>
    <message>
        <source>Last &amp;Table</source>
        <translation>Letzter &amp;Tisch</translation>
    </message>
    <message>
        <source>The names and players of the last game of two or more players</source>
        <translation>Die Namen und Spieler der letzten Partie mit zwei oder mehr Spielern</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 bei %2</translation>
    </message>
    <message>
        <source>%1 #%2</source>
        <translation>%1 Nr. %2</translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayers</name>
    <message>
        <source>Players Score</source>
        <translation>Punktestand</translation>
    </message>
    <message>
        <source>Player scores</source>
        <translation>Punkte der Spieler</translation>
    </message>
    <message>
        <source>Player %1</source>
        <translation>Spieler %1</translation>
    </message>
</context>
<context>
    <name>velkaro::TReview</name>
    <message>
        <source>%1 (column %2)</source>
        <translation>%1 (Spalte %2)</translation>
    </message>
    <message>
        <source>booked %1 for %2</source>
        <translation>%1 für %2 eingetragen</translation>
    </message>
    <message>
        <source>book %1 for %2</source>
        <translation>%1 für %2 eintragen</translation>
    </message>
    <message>
        <source>threw all dice again</source>
        <translation>alle Würfel neu geworfen</translation>
    </message>
    <message>
        <source>throw all dice again</source>
        <translation>alle Würfel neu werfen</translation>
    </message>
    <message>
        <source>kept %1</source>
        <translation>%1 behalten</translation>
    </message>
    <message>
        <source>keep %1</source>
        <translation>%1 behalten</translation>
    </message>
    <message>
        <source>turn %1: %2; best was %3, %4</source>
        <translation>Runde %1: %2; am besten: %3, %4</translation>
    </message>
    <message>
        <source>Review of the game of %1</source>
        <translation>Durchsicht des Spiels %1</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Runde</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Wurf</translation>
    </message>
    <message>
        <source>Dice</source>
        <translation>Würfel</translation>
    </message>
    <message>
        <source>Choice</source>
        <translation>Wahl</translation>
    </message>
    <message>
        <source>Best choice</source>
        <translation>Beste Wahl</translation>
    </message>
    <message>
        <source>Given away</source>
        <translation>Verschenkt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The coach&apos;s table of these rules is being prepared; the review follows when it is ready.</source>
        <translation>Die Tabelle des Trainers für diese Regeln wird vorbereitet; die Durchsicht folgt, sobald sie fertig ist.</translation>
    </message>
    <message>
        <source>This game cannot be replayed.</source>
        <translation>Dieses Spiel kann nicht nachgespielt werden.</translation>
    </message>
    <message>
        <source>Every choice was the best.</source>
        <translation>Jede Wahl war die beste.</translation>
    </message>
    <message>
        <source>The costliest choices:</source>
        <translation>Die teuersten Entscheidungen:</translation>
    </message>
    <message>
        <source>(held %1)</source>
        <translation>(%1 gehalten)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>whose choice, then the choice</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Everyone&apos;s choices</source>
        <translation>Alle Entscheidungen</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Zeigen:</translation>
    </message>
</context>
<context>
    <name>velkaro::TSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Wurf</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Halten</translation>
    </message>
    <message>
        <source>Unselect</source>
        <translation>Freigeben</translation>
    </message>
    <message>
        <source>High Score</source>
        <translation>Bestenliste</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Kniffel</translation>
    </message>
    <message>
        <source>%1 sound file</source>
        <translation>Klangdatei für %1</translation>
    </message>
    <message>
        <source>Choose the %1 sound file</source>
        <translation>Klangdatei für %1 wählen</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Klänge</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Sofort</translation>
    </message>
    <message>
        <source>Computer speed</source>
        <translation>Tempo des Computers</translation>
    </message>
</context>
<context>
    <name>velkaro::TStatistics</name>
    <message>
        <source>%1 % (any column)</source>
        <translation>%1 % (in irgendeiner Spalte)</translation>
    </message>
    <message>
        <source>Share of the games with the upper bonus in at least one of the columns</source>
        <translation>Anteil der Spiele mit dem Bonus oben in mindestens einer der Spalten</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Wins</source>
        <translation>Siege</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Bestes</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Schlechtestes</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Yahtzees</source>
        <translation>Kniffel</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Summen</translation>
    </message>
    <message>
        <source>Over time</source>
        <translation>Im Verlauf</translation>
    </message>
    <message>
        <source>Skill</source>
        <translation>Können</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Review...</source>
        <translation>Durchgehen...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Working out the skill of %1 of %2 games...</source>
        <translation>Das Können wird berechnet: %1 von %2 Spielen...</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(kein Name)</translation>
    </message>
    <message>
        <source>No finished game has been recorded yet.</source>
        <translation>Noch kein beendetes Spiel aufgezeichnet.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Totals of %1</source>
        <translation>Summen von %1</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Experte</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>Given away against the best play</source>
        <translation>Verschenkt gegenüber dem besten Spiel</translation>
    </message>
    <message>
        <source>The skill of these games is being worked out.</source>
        <translation>Das Können in diesen Spielen wird berechnet.</translation>
    </message>
    <message>
        <source>The skill is worked out once the coach&apos;s table is ready.</source>
        <translation>Das Können wird berechnet, sobald die Tabelle des Trainers fertig ist.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Average of the last %1 games</source>
        <translation>Mittel der letzten %1 Spiele</translation>
    </message>
</context>
<context>
    <name>velkaro::TableView</name>
    <message>
        <source>Whole Table</source>
        <translation>Ganzer Tisch</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Würfeln</translation>
    </message>
    <message>
        <source>Chance to win</source>
        <translation>Gewinnchance</translation>
    </message>
    <message>
        <source>×%1</source>
        <translation>×%1</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>whose turn it is</source>
        <translation>ist am Zug</translation>
    </message>
    <message>
        <source>The game is over.</source>
        <translation>Das Spiel ist zu Ende.</translation>
    </message>
    <message>
        <source>%1&apos;s turn</source>
        <translation>%1 ist am Zug</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
</TS>
