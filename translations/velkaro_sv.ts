<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>AccessibleName</name>
    <message>
        <source>%1, column %2</source>
        <translation>%1, kolumn %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>free</source>
        <translation>ledig</translation>
    </message>
    <message>
        <source>Die %1, not thrown yet</source>
        <translation>Tärning %1, ännu inte kastad</translation>
    </message>
    <message>
        <source>Die %1 shows %2, held</source>
        <translation>Tärning %1 visar %2, sparad</translation>
    </message>
    <message>
        <source>Die %1 shows %2</source>
        <translation>Tärning %1 visar %2</translation>
    </message>
    <message>
        <source>Throw, the game is over</source>
        <translation>Kasta, spelet är slut</translation>
    </message>
    <message>
        <source>Throw, no throws left</source>
        <translation>Kasta, inga kast kvar</translation>
    </message>
    <message>
        <source>Throw, 1 throw left</source>
        <translation>Kasta, 1 kast kvar</translation>
    </message>
    <message>
        <source>Throw, %1 throws left</source>
        <translation>Kasta, %1 kast kvar</translation>
    </message>
    <message>
        <source>Key %1 holds or releases it</source>
        <translation>Tangent %1 sparar eller släpper den</translation>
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
        <translation>Ettor</translation>
    </message>
    <message>
        <source>Twos</source>
        <translation>Tvåor</translation>
    </message>
    <message>
        <source>Threes</source>
        <translation>Treor</translation>
    </message>
    <message>
        <source>Fours</source>
        <translation>Fyror</translation>
    </message>
    <message>
        <source>Fives</source>
        <translation>Femmor</translation>
    </message>
    <message>
        <source>Sixes</source>
        <translation>Sexor</translation>
    </message>
    <message>
        <source>1 Pair</source>
        <translation>Ett par</translation>
    </message>
    <message>
        <source>2 Pairs</source>
        <translation>Två par</translation>
    </message>
    <message>
        <source>3 Pairs</source>
        <translation>Tre par</translation>
    </message>
    <message>
        <source>2 Pair Color</source>
        <translation>Två par i färg</translation>
    </message>
    <message>
        <source>3 of a Kind</source>
        <translation>Tretal</translation>
    </message>
    <message>
        <source>4 of a Kind</source>
        <translation>Fyrtal</translation>
    </message>
    <message>
        <source>5 of a Kind</source>
        <translation>Femtal</translation>
    </message>
    <message>
        <source>Small Straight</source>
        <translation>Liten stege</translation>
    </message>
    <message>
        <source>Large Straight</source>
        <translation>Stor stege</translation>
    </message>
    <message>
        <source>Full Straight</source>
        <translation>Full stege</translation>
    </message>
    <message>
        <source>Flush</source>
        <translation>Färg</translation>
    </message>
    <message>
        <source>Color House</source>
        <translation>Färgkåk</translation>
    </message>
    <message>
        <source>Full House</source>
        <translation>Kåk</translation>
    </message>
    <message>
        <source>Villa (3 + 3)</source>
        <translation>Villa (3 + 3)</translation>
    </message>
    <message>
        <source>Tower (2 + 4)</source>
        <translation>Torn (2 + 4)</translation>
    </message>
    <message>
        <source>Chance</source>
        <translation>Chans</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Yatzy</translation>
    </message>
</context>
<context>
    <name>CellTip</name>
    <message>
        <source>%1, column %2</source>
        <translation>%1, kolumn %2</translation>
    </message>
    <message>
        <source>%1: scratch, 0 points</source>
        <translation>%1: stryks, 0 poäng</translation>
    </message>
    <message>
        <source>%1: 1 point</source>
        <translation>%1: 1 poäng</translation>
    </message>
    <message>
        <source>%1: %2 points</source>
        <translation>%1: %2 poäng</translation>
    </message>
    <message>
        <source>The computer&apos;s turn</source>
        <translation>Datorns tur</translation>
    </message>
</context>
<context>
    <name>ConfigWriteError</name>
    <message>
        <source>The lock file %1 cannot be created.</source>
        <translation>Låsfilen %1 kan inte skapas.</translation>
    </message>
    <message>
        <source>Another program has held the lock file %1 for %2 seconds.</source>
        <translation>Ett annat program har hållit låsfilen %1 i %2 sekunder.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Kan inte skriva till %1</translation>
    </message>
    <message>
        <source>The directory %1 cannot be created.</source>
        <translation>Mappen %1 kan inte skapas.</translation>
    </message>
    <message>
        <source> It is left as it is: a file this large is not a configuration file of this game.</source>
        <translation> Den lämnas orörd: en så stor fil är inte en inställningsfil för det här spelet.</translation>
    </message>
    <message>
        <source>The file would grow to more than %1 MiB, more than this game reads; it is left as it is.</source>
        <translation>Filen skulle växa till mer än %1 MiB, mer än det här spelet läser; den lämnas orörd.</translation>
    </message>
</context>
<context>
    <name>PlayerFile</name>
    <message>
        <source>No such file or directory.</source>
        <translation>Filen eller mappen finns inte.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Det är inte en vanlig fil.</translation>
    </message>
    <message>
        <source>It is too large (more than %1).</source>
        <translation>Den är för stor (mer än %1).</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>File</source>
        <translation>Fil</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Mapp</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Leta i:</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Computer</source>
        <translation>Dator</translation>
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
        <translation>&amp;Nej</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öppna</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>RuleSet</name>
    <message>
        <source>Yathzee (&amp;Swedish)</source>
        <translation>Yatzy (&amp;svensk)</translation>
    </message>
    <message>
        <source>&amp;Yathzee (American)</source>
        <translation>&amp;Yahtzee (amerikansk)</translation>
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
        <translation>&amp;Trippel-Yatzy</translation>
    </message>
    <message>
        <source>HighScores (Swedish Yahtzee)</source>
        <translation>Topplista (svensk Yatzy)</translation>
    </message>
    <message>
        <source>HighScores (American Yahtzee)</source>
        <translation>Topplista (amerikansk Yahtzee)</translation>
    </message>
    <message>
        <source>HighScores (Kismet)</source>
        <translation>Topplista (Kismet)</translation>
    </message>
    <message>
        <source>HighScores (Maxi Yahtzee)</source>
        <translation>Topplista (Maxi Yatzy)</translation>
    </message>
    <message>
        <source>HighScores (Triple Yahtzee)</source>
        <translation>Topplista (Trippel-Yatzy)</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>svensk Yatzy</translation>
    </message>
    <message>
        <source>American</source>
        <translation>amerikansk Yahtzee</translation>
    </message>
    <message>
        <source>Kismet</source>
        <translation>Kismet</translation>
    </message>
    <message>
        <source>Maxi</source>
        <translation>Maxi Yatzy</translation>
    </message>
    <message>
        <source>Triple</source>
        <translation>Trippel-Yatzy</translation>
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
        <translation>Använd</translation>
    </message>
    <message>
        <source>Holds the dice of the best choice</source>
        <translation>Sparar tärningarna för det bästa valet</translation>
    </message>
    <message>
        <source>Next best choices:</source>
        <translation>Näst bästa val:</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spelare</translation>
    </message>
    <message>
        <source>At start</source>
        <translation>Vid start</translation>
    </message>
    <message>
        <source>Given away</source>
        <translation>Bortgivet</translation>
    </message>
    <message>
        <source>Luck</source>
        <translation>Tur</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totalt</translation>
    </message>
    <message>
        <source>The coach has no advice for %1.</source>
        <translation>Coachen har inga råd för %1.</translation>
    </message>
    <message>
        <source>Book Small Straight in column 3 for 60</source>
        <translation>Skriv 60 i Liten stege, kolumn 3</translation>
    </message>
    <message>
        <source>Preparing the coach for %1…</source>
        <translation>Förbereder coachen för %1…</translation>
    </message>
    <message>
        <source>Throw all dice</source>
        <translation>Kasta alla tärningar</translation>
    </message>
    <message>
        <source>Hold %1 and throw</source>
        <translation>Spara %1 och kasta</translation>
    </message>
    <message>
        <source>Book %1 in column %2 for %3</source>
        <translation>Skriv %3 i %1, kolumn %2</translation>
    </message>
    <message>
        <source>Book %1 for %2</source>
        <translation>Skriv %2 i %1</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>ungefär %1 s kvar</translation>
    </message>
    <message>
        <source>Advice for %1</source>
        <translation>Råd för %1</translation>
    </message>
    <message>
        <source>The game goes on meanwhile.</source>
        <translation>Spelet fortsätter under tiden.</translation>
    </message>
    <message>
        <source>Hold %1</source>
        <translation>Spara %1</translation>
    </message>
    <message>
        <source>Die shows %1</source>
        <translation>Tärningen visar %1</translation>
    </message>
    <message>
        <source>Before the first throw</source>
        <translation>Före första kastet</translation>
    </message>
    <message>
        <source>Expected final total from here: %1</source>
        <translation>Väntad slutsumma härifrån: %1</translation>
    </message>
    <message>
        <source>No throws left</source>
        <translation>Inga kast kvar</translation>
    </message>
    <message>
        <source>1 throw left</source>
        <translation>1 kast kvar</translation>
    </message>
    <message>
        <source>%1 throws left</source>
        <translation>%1 kast kvar</translation>
    </message>
    <message>
        <source>Expected final total: %1</source>
        <translation>Väntad slutsumma: %1</translation>
    </message>
    <message>
        <source>%1 gives away %2</source>
        <translation>%1 ger bort %2</translation>
    </message>
    <message>
        <source>%1 in column %2 for %3</source>
        <translation>%1 i kolumn %2: %3 poäng</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1: %2 poäng</translation>
    </message>
    <message>
        <source>Last booking, %1: %2</source>
        <translation>Senaste införing, %1: %2</translation>
    </message>
    <message>
        <source>Last booking: %1</source>
        <translation>Senaste införing: %1</translation>
    </message>
    <message>
        <source>Its throw was not seen, so its cost is not known.</source>
        <translation>Kastet sågs inte, så vad det kostade är okänt.</translation>
    </message>
    <message>
        <source>Cost against the best choice: %1</source>
        <translation>Kostnad mot det bästa valet: %1</translation>
    </message>
    <message>
        <source>The best was: %1</source>
        <translation>Det bästa var: %1</translation>
    </message>
    <message>
        <source>The game is over</source>
        <translation>Spelet är slut</translation>
    </message>
    <message>
        <source>%1: expected %2 at the start, the choices gave away %3, the luck of the dice %4, total %5</source>
        <translation>%1: väntat %2 vid start, valen gav bort %3, tärningarnas tur %4, totalt %5</translation>
    </message>
    <message>
        <source>Luck: the total minus the expectation at the start, plus what the choices gave away.</source>
        <translation>Tur: summan minus det väntade vid start, plus det som valen gav bort.</translation>
    </message>
    <message>
        <source>Some choices were made before the coach saw their throw; they count as giving nothing away.</source>
        <translation>Några val gjordes innan coachen såg kastet; de räknas som att de inte gav bort något.</translation>
    </message>
    <message>
        <source>Cost against the best choice: %1, it was the best</source>
        <translation>Kostnad mot det bästa valet: %1, det var det bästa</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Chance to win: %1</source>
        <translation>Chans att vinna: %1</translation>
    </message>
    <message>
        <source>Best for points: %1, %2. Best to win: %3, %4.</source>
        <translation>Bäst för poängen: %1, %2. Bäst för att vinna: %3, %4.</translation>
    </message>
</context>
<context>
    <name>velkaro::ComputerNote</name>
    <message>
        <source>Computer player</source>
        <translation>Datorspelare</translation>
    </message>
    <message>
        <source>Preparing the computer&apos;s play for %1</source>
        <translation>Förbereder datorns spel för %1</translation>
    </message>
    <message>
        <source>The computer could not work out how to play %1, and does not play. It tries again with the next new game.</source>
        <translation>Datorn kunde inte räkna ut hur %1 ska spelas och spelar inte. Den försöker igen vid nästa nya spel.</translation>
    </message>
    <message>
        <source>Estimating the time left...</source>
        <translation>Uppskattar återstående tid...</translation>
    </message>
    <message>
        <source>About %1 s left</source>
        <translation>Ungefär %1 s kvar</translation>
    </message>
    <message>
        <source>The demonstration is stopped. New Game starts another one.</source>
        <translation>Demonstrationen är stoppad. Nytt spel startar en ny.</translation>
    </message>
    <message>
        <source>The computer is working out how to play %1, playing by a quick estimate until the table is ready. This happens once; later games use the table from the start.</source>
        <translation>Datorn räknar ut hur %1 ska spelas och spelar efter en snabb uppskattning tills tabellen är klar. Det sker en gång; senare spel använder tabellen från början.</translation>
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
        <translation>Inloggad som %1</translation>
    </message>
    <message>
        <source>Signing in...</source>
        <translation>Loggar in...</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Frånkopplad</translation>
    </message>
    <message>
        <source>Reconnecting in %1 s</source>
        <translation>Ansluter igen om %1 s</translation>
    </message>
    <message>
        <source>The connection to the server was lost. The next attempt to connect again is in %1 s.</source>
        <translation>Anslutningen till servern bröts. Nästa försök att ansluta igen görs om %1 s.</translation>
    </message>
    <message>
        <source>Online, waiting for invitations</source>
        <translation>Online, väntar på inbjudningar</translation>
    </message>
    <message>
        <source>Signed in as %1, waiting for an invitation to a table. To host a table, choose Play Online... again.</source>
        <translation>Inloggad som %1, väntar på en inbjudan till ett bord. För att själv vara värd för ett bord, välj Spela online... igen.</translation>
    </message>
</context>
<context>
    <name>velkaro::GuestDialog</name>
    <message>
        <source>Waiting for the seats at the table…</source>
        <translation>Väntar på platserna vid bordet…</translation>
    </message>
    <message>
        <source>Seated so far:</source>
        <translation>Vid bordet hittills:</translation>
    </message>
    <message>
        <source>%1 (at %2)</source>
        <translation>%1 (hos %2)</translation>
    </message>
    <message>
        <source>nobody yet</source>
        <translation>ingen ännu</translation>
    </message>
    <message>
        <source>Join an Online Table</source>
        <translation>Gå med i ett onlinebord</translation>
    </message>
    <message>
        <source>%1&apos;s table, a game of %2. %1 arranges the seats; who sits at this machine?</source>
        <translation>%1s bord, ett parti %2. %1 bestämmer platserna; vem sitter vid den här datorn?</translation>
    </message>
    <message>
        <source>%1&apos;s table. %1 arranges the seats; who sits at this machine?</source>
        <translation>%1s bord. %1 bestämmer platserna; vem sitter vid den här datorn?</translation>
    </message>
    <message>
        <source>&amp;Join</source>
        <translation>&amp;Gå med</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>velkaro::HelpViewer</name>
    <message>
        <source>Velkaro Help</source>
        <translation>Hjälp för Velkaro</translation>
    </message>
    <message>
        <source>Cannot open the help file %1: %2</source>
        <translation>Hjälpfilen %1 kan inte öppnas: %2</translation>
    </message>
    <message>
        <source>It is not a text file.</source>
        <translation>Det är inte en textfil.</translation>
    </message>
</context>
<context>
    <name>velkaro::HostDialog</name>
    <message>
        <source>left</source>
        <translation>gått</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an address such as anna@example.org.</source>
        <translation>”%1” är ingen adress som anna@example.org.</translation>
    </message>
    <message>
        <source>At most %1 other machines can be invited: the table has six seats.</source>
        <translation>Högst %1 andra datorer kan bjudas in: bordet har sex platser.</translation>
    </message>
    <message>
        <source>joined</source>
        <translation>med</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>avvisad</translation>
    </message>
    <message>
        <source>invited</source>
        <translation>inbjuden</translation>
    </message>
    <message>
        <source>declined</source>
        <translation>tackade nej</translation>
    </message>
    <message>
        <source>%1 (at %2)</source>
        <translation>%1 (hos %2)</translation>
    </message>
    <message>
        <source>The table has six seats: %1 players have joined.</source>
        <translation>Bordet har sex platser: %1 spelare har gått med.</translation>
    </message>
    <message>
        <source>Waiting for an invitee to join.</source>
        <translation>Väntar på att en inbjuden går med.</translation>
    </message>
    <message>
        <source>Arrange the seats, then start the game.</source>
        <translation>Ordna platserna och starta sedan spelet.</translation>
    </message>
    <message>
        <source>Host an Online Table</source>
        <translation>Öppna ett onlinebord</translation>
    </message>
    <message>
        <source>&amp;Rules:</source>
        <translation>&amp;Regler:</translation>
    </message>
    <message>
        <source>Your players:</source>
        <translation>Dina spelare:</translation>
    </message>
    <message>
        <source>&amp;Invite (addresses such as anna@example.org):</source>
        <translation>&amp;Bjud in (adresser som anna@example.org):</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Lägg till</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Ta bort</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adress</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Svar</translation>
    </message>
    <message>
        <source>Send &amp;Invitations</source>
        <translation>&amp;Skicka inbjudningar</translation>
    </message>
    <message>
        <source>Seats at the table, in the order of play:</source>
        <translation>Platserna vid bordet, i spelordning:</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Upp</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>&amp;Ner</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>S&amp;tarta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>%1 is asked to be your contact.</source>
        <translation>%1 tillfrågas om att bli din kontakt.</translation>
    </message>
    <message>
        <source>online</source>
        <translation>online</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>frånkopplad</translation>
    </message>
    <message>
        <source>asked</source>
        <translation>tillfrågad</translation>
    </message>
    <message>
        <source>not shared</source>
        <translation>inte delad</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Not joined yet, and left out if the game starts now: %1. Start again to play without them.</source>
        <translation>Inte anslutna än, och utelämnade om spelet börjar nu: %1. Starta igen för att spela utan dem.</translation>
    </message>
    <message>
        <source>&amp;Start Without Them</source>
        <translation>&amp;Starta utan dem</translation>
    </message>
    <message>
        <source>C&amp;ontacts:</source>
        <translation>K&amp;ontakter:</translation>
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
        <translation>Bjud in &amp;kontakt</translation>
    </message>
    <message>
        <source>Add a contact by its address:</source>
        <translation>Lägg till en kontakt med dess adress:</translation>
    </message>
    <message>
        <source>Add &amp;Contact</source>
        <translation>Lägg till k&amp;ontakt</translation>
    </message>
</context>
<context>
    <name>velkaro::OnlineGame</name>
    <message>
        <source>it sent too many messages</source>
        <translation>den skickade för många meddelanden</translation>
    </message>
    <message>
        <source>it made a move that is not allowed</source>
        <translation>den gjorde ett otillåtet drag</translation>
    </message>
    <message>
        <source>its game no longer agreed with the others&apos;</source>
        <translation>dess spel stämde inte längre med de andras</translation>
    </message>
    <message>
        <source>it held up a throw</source>
        <translation>den höll upp ett kast</translation>
    </message>
    <message>
        <source>its dice did not check out</source>
        <translation>dess tärningar stämde inte</translation>
    </message>
    <message>
        <source>it sent messages that break the table&apos;s rules</source>
        <translation>den skickade meddelanden som bryter mot bordets regler</translation>
    </message>
    <message>
        <source>%1&apos;s seat is played by the computer</source>
        <translation>%1s plats spelas av datorn</translation>
    </message>
    <message>
        <source>This machine was dropped from the table: %1</source>
        <translation>Den här datorn togs bort från bordet: %1</translation>
    </message>
    <message>
        <source>%1 was dropped: %2</source>
        <translation>%1 togs bort: %2</translation>
    </message>
    <message>
        <source>The table needs another version of Velkaro.</source>
        <translation>Bordet kräver en annan version av Velkaro.</translation>
    </message>
    <message>
        <source>The table has no seat for this machine.</source>
        <translation>Bordet har ingen plats för den här datorn.</translation>
    </message>
    <message>
        <source>The game could not be taken up again: the others&apos; record of it did not check out.</source>
        <translation>Spelet kunde inte återupptas: de andras protokoll över det stämde inte.</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Återansluter…</translation>
    </message>
    <message>
        <source>This window&apos;s game no longer agrees with the table&apos;s, so it stops here.</source>
        <translation>Det här fönstrets spel stämmer inte längre med bordets, så det slutar här.</translation>
    </message>
    <message>
        <source>Say something to the table</source>
        <translation>Säg något till bordet</translation>
    </message>
    <message>
        <source>%1 lost the connection; waiting %2</source>
        <translation>%1 tappade anslutningen; väntar %2</translation>
    </message>
    <message>
        <source>its turn ran out of time</source>
        <translation>dess tur tog slut i tid</translation>
    </message>
    <message>
        <source>it did not take its part in the dice in time</source>
        <translation>den tog inte sin del i tärningarna i tid</translation>
    </message>
    <message>
        <source>%1&apos;s turn ends in %2</source>
        <translation>%1s tur slutar om %2</translation>
    </message>
    <message>
        <source>%1 took back %2</source>
        <translation>%1 tog tillbaka %2</translation>
    </message>
    <message>
        <source>%1 took back a booking</source>
        <translation>%1 tog tillbaka en införing</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 kvar</translation>
    </message>
    <message>
        <source>Drag to make the chat taller or shorter</source>
        <translation>Dra för att göra chatten högre eller lägre</translation>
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
        <translation>Lämna</translation>
    </message>
    <message>
        <source>%1&apos;s table is gone: %1 has closed it.</source>
        <translation>%1s bord finns inte längre: %1 har stängt det.</translation>
    </message>
    <message>
        <source>%1 has closed the table.</source>
        <translation>%1 har stängt bordet.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Finish joining the table first.</source>
        <translation>Gå först klart med i bordet.</translation>
    </message>
    <message>
        <source>Making the table on the server…</source>
        <translation>Skapar bordet på servern…</translation>
    </message>
    <message>
        <source>Starting the game…</source>
        <translation>Startar spelet…</translation>
    </message>
    <message>
        <source>%1 invites you to a game of %2</source>
        <translation>%1 bjuder in dig till ett parti %2</translation>
    </message>
    <message>
        <source>%1 invites you to a game</source>
        <translation>%1 bjuder in dig till ett parti</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Gå med</translation>
    </message>
    <message>
        <source>Decline</source>
        <translation>Tacka nej</translation>
    </message>
    <message>
        <source>Entering %1&apos;s table…</source>
        <translation>Går till %1s bord…</translation>
    </message>
    <message>
        <source>Waiting for an invitee to join.</source>
        <translation>Väntar på att en inbjuden går med.</translation>
    </message>
    <message>
        <source>Waiting for %1 to start the game.</source>
        <translation>Väntar på att %1 startar spelet.</translation>
    </message>
    <message>
        <source>The table could not be made on the server: %1</source>
        <translation>Bordet kunde inte skapas på servern: %1</translation>
    </message>
    <message>
        <source>%1&apos;s table could not be entered: %2</source>
        <translation>Det gick inte att komma in vid %1s bord: %2</translation>
    </message>
    <message>
        <source>%1&apos;s table runs another version of online play; this program cannot join it.</source>
        <translation>%1s bord använder en annan version av onlinespelet; det här programmet kan inte gå med.</translation>
    </message>
    <message>
        <source>The game at %1&apos;s table has started without you.</source>
        <translation>Spelet vid %1s bord har börjat utan dig.</translation>
    </message>
    <message>
        <source>%1&apos;s table is full.</source>
        <translation>%1s bord är fullt.</translation>
    </message>
    <message>
        <source>%1&apos;s table did not take you in.</source>
        <translation>%1s bord tog inte emot dig.</translation>
    </message>
    <message>
        <source>%1 asks for a rematch</source>
        <translation>%1 vill ha en revansch</translation>
    </message>
    <message>
        <source>%1. You can join once this game is over.</source>
        <translation>%1. Du kan ansluta när det här spelet är slut.</translation>
    </message>
    <message>
        <source>%1 asks to be your contact and to see when you are online.</source>
        <translation>%1 vill bli din kontakt och se när du är online.</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Godta</translation>
    </message>
    <message>
        <source>Refuse</source>
        <translation>Avböj</translation>
    </message>
    <message>
        <source>Nobody took up the rematch.</source>
        <translation>Ingen antog revanschen.</translation>
    </message>
    <message>
        <source>The rematch could not be started.</source>
        <translation>Revanschen kunde inte startas.</translation>
    </message>
    <message>
        <source>Waiting for %1 to take up the rematch.</source>
        <translation>Väntar på att %1 antar revanschen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>velkaro::RecordsKeeper</name>
    <message>
        <source>The game records in %1 could not be read. The file was renamed to %2, and a new one was begun.</source>
        <translation>Spelprotokollen i %1 gick inte att läsa. Filen döptes om till %2, och en ny påbörjades.</translation>
    </message>
    <message>
        <source>The game records in %1 come from a newer version of Velkaro. They are shown in the statistics, but no game is added to them.</source>
        <translation>Spelprotokollen i %1 kommer från en nyare version av Velkaro. De visas i statistiken, men inga spel läggs till.</translation>
    </message>
</context>
<context>
    <name>velkaro::ResumeNote</name>
    <message>
        <source>Resume the unfinished game of %1 (%2, turn %3)?</source>
        <translation>Fortsätta det oavslutade spelet %1 (%2, omgång %3)?</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsätt</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Släng</translation>
    </message>
    <message>
        <source>Rejoin %1&apos;s table (%2, turn %3)?</source>
        <translation>Återvänd till %1s bord (%2, omgång %3)?</translation>
    </message>
    <message>
        <source>Rejoin</source>
        <translation>Återvänd</translation>
    </message>
</context>
<context>
    <name>velkaro::ScoreSheetWindow</name>
    <message>
        <source>Score Sheet</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>whose turn it is</source>
        <translation>den som står på tur</translation>
    </message>
    <message>
        <source>Chance to win</source>
        <translation>Chans att vinna</translation>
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
        <translation>Spelare vid den här datorn:</translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation>Namn på spelare %1</translation>
    </message>
</context>
<context>
    <name>velkaro::SignInDialog</name>
    <message>
        <source>Play Online</source>
        <translation>Spela online</translation>
    </message>
    <message>
        <source>Sign in with your XMPP (Jabber) account to host a table or to be invited to one.</source>
        <translation>Logga in med ditt XMPP-konto (Jabber) för att vara värd för ett bord eller bli inbjuden till ett.</translation>
    </message>
    <message>
        <source>name@example.org</source>
        <translation>namn@example.org</translation>
    </message>
    <message>
        <source>&amp;Remember the password in the desktop&apos;s keyring</source>
        <translation>&amp;Kom ihåg lösenordet i skrivbordets nyckelring</translation>
    </message>
    <message>
        <source>Asking the desktop&apos;s keyring...</source>
        <translation>Frågar skrivbordets nyckelring...</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Adress:</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Lösenord:</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avancerat</translation>
    </message>
    <message>
        <source>host:port, empty for the address&apos;s own</source>
        <translation>värd:port, tomt för adressens egen</translation>
    </message>
    <message>
        <source>found through the server</source>
        <translation>hittas via servern</translation>
    </message>
    <message>
        <source>&amp;Server:</source>
        <translation>&amp;Server:</translation>
    </message>
    <message>
        <source>&amp;Conference service:</source>
        <translation>Kon&amp;ferenstjänst:</translation>
    </message>
    <message>
        <source>&amp;Trust This Certificate</source>
        <translation>Lita på &amp;certifikatet</translation>
    </message>
    <message>
        <source>Sign &amp;In</source>
        <translation>Logga &amp;in</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>No keyring answers on this desktop (no Secret Service), so the password cannot be remembered.</source>
        <translation>Ingen nyckelring svarar på det här skrivbordet (ingen Secret Service), så lösenordet kan inte sparas.</translation>
    </message>
    <message>
        <source>The keyring did not give the remembered password (%1). Type the password to sign in.</source>
        <translation>Nyckelringen lämnade inte ut det sparade lösenordet (%1). Skriv lösenordet för att logga in.</translation>
    </message>
    <message>
        <source>Type your XMPP address, as name@example.org.</source>
        <translation>Skriv din XMPP-adress, som namn@example.org.</translation>
    </message>
    <message>
        <source>Type your password.</source>
        <translation>Skriv ditt lösenord.</translation>
    </message>
    <message>
        <source>Write the server as host:port, for example xmpp.example.org:5222, or leave it empty.</source>
        <translation>Skriv servern som värd:port, till exempel xmpp.example.org:5222, eller lämna fältet tomt.</translation>
    </message>
    <message>
        <source>Signing in...</source>
        <translation>Loggar in...</translation>
    </message>
    <message>
        <source>The server %1 cannot be reached. Check the address (and the server, if you gave one) and the connection to the Internet.</source>
        <translation>Servern %1 går inte att nå. Kontrollera adressen (och servern, om du angav en) och anslutningen till internet.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted: no authority this computer knows has signed it.</source>
        <translation>Certifikatet för %1 är inte betrott: ingen utfärdare som den här datorn känner har signerat det.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted: no authority this computer knows has signed it. Its SHA-256 fingerprint is
%2
Trust it only if your server&apos;s operator gives you the same fingerprint.</source>
        <translation>Certifikatet för %1 är inte betrott: ingen utfärdare som den här datorn känner har signerat det. Dess SHA-256-fingeravtryck är
%2
Lita bara på det om din servers operatör ger dig samma fingeravtryck.</translation>
    </message>
    <message>
        <source>The password is wrong: %1 did not accept it for %2.</source>
        <translation>Lösenordet är fel: %1 godtog det inte för %2.</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>F&amp;ortsätt</translation>
    </message>
    <message>
        <source>Signed in. The keyring is storing the password...</source>
        <translation>Inloggad. Nyckelringen sparar lösenordet...</translation>
    </message>
    <message>
        <source>Signed in.</source>
        <translation>Inloggad.</translation>
    </message>
    <message>
        <source>You are signed in, but the keyring did not remember the password (%1). You will be asked for it next time.</source>
        <translation>Du är inloggad, men nyckelringen sparade inte lösenordet (%1). Du får skriva det nästa gång.</translation>
    </message>
    <message>
        <source>You are signed in, but the keyring did not forget the password (%1).</source>
        <translation>Du är inloggad, men nyckelringen glömde inte lösenordet (%1).</translation>
    </message>
</context>
<context>
    <name>velkaro::StandingsWindow</name>
    <message>
        <source>Standings</source>
        <translation>Resultat</translation>
    </message>
    <message>
        <source>Score Sheet</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Shows every player&apos;s card</source>
        <translation>Visar alla spelares protokoll</translation>
    </message>
    <message>
        <source>%1 wins with %2</source>
        <translation>%1 vinner med %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 och %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 share first place</source>
        <translation>%1 delar förstaplatsen</translation>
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
        <translation>Alla %1 spelare delar ledningen med %2</translation>
    </message>
    <message>
        <source>%1 leads with %2</source>
        <translation>%1 leder med %2</translation>
    </message>
    <message>
        <source>%1 share the lead with %2</source>
        <translation>%1 delar ledningen med %2</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>chance to win %1</source>
        <translation>chans att vinna %1</translation>
    </message>
    <message>
        <source>&amp;Play Again</source>
        <translation>&amp;Spela igen</translation>
    </message>
    <message>
        <source>Invites the same machines to another game with the same seats</source>
        <translation>Bjuder in samma datorer till ett nytt spel med samma platser</translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>the dice fit</source>
        <translation>tärningarna passar</translation>
    </message>
    <message>
        <source>Grand Total</source>
        <translation>Totalsumma</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>upper sum</comment>
        <translation>Summa</translation>
    </message>
    <message>
        <source>Bonus</source>
        <comment>upper bonus</comment>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Total</source>
        <comment>card total</comment>
        <translation>Totalt</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Spel</translation>
    </message>
    <message>
        <source>&amp;New Game</source>
        <translation>&amp;Nytt spel</translation>
    </message>
    <message>
        <source>&amp;High Scores...</source>
        <translation>&amp;Topplista...</translation>
    </message>
    <message>
        <source>&amp;Rules</source>
        <translation>&amp;Regler</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Ångra</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Avsluta</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Alternativ</translation>
    </message>
    <message>
        <source>S&amp;ound</source>
        <translation>&amp;Ljud</translation>
    </message>
    <message>
        <source>&amp;Players...</source>
        <translation>&amp;Spelare...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Inställningar...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hjälp</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Om...</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Kasta</translation>
    </message>
    <message>
        <source>Sorry, no high score... Better luck next time!</source>
        <translation>Tyvärr, ingen plats på topplistan... Bättre lycka nästa gång!</translation>
    </message>
    <message>
        <source>Velkaro 2.2
Released: 24th November 97</source>
        <translation>Velkaro 2.2
Utgiven: 24 november 97</translation>
    </message>
    <message>
        <source>The game is over.</source>
        <translation>Spelet är slut.</translation>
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
        <translation>&amp;Protokoll</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Zooma in</translation>
    </message>
    <message>
        <source>&amp;Zoom Out</source>
        <translation>Zooma &amp;ut</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Normal storlek</translation>
    </message>
    <message>
        <source>The card is shown at %1%: at %2% it would not fit the screen.</source>
        <translation>Kortet visas i %1&#xa0;%: i %2&#xa0;% skulle det inte få plats på skärmen.</translation>
    </message>
    <message>
        <source>At %1% the card would not fit the screen.</source>
        <translation>I %1&#xa0;% skulle kortet inte få plats på skärmen.</translation>
    </message>
    <message>
        <source>S&amp;tatistics...</source>
        <translation>Stat&amp;istik...</translation>
    </message>
    <message>
        <source>Re&amp;view Last Game...</source>
        <translation>&amp;Granska senaste spelet...</translation>
    </message>
    <message>
        <source>No game records are kept.</source>
        <translation>Inga spelprotokoll sparas.</translation>
    </message>
    <message>
        <source>Play &amp;Online...</source>
        <translation>Spela &amp;online...</translation>
    </message>
    <message>
        <source>&amp;Leave the Table</source>
        <translation>&amp;Lämna bordet</translation>
    </message>
    <message>
        <source>Leave the table? The computer plays your seats for the others.</source>
        <translation>Lämna bordet? Datorn spelar dina platser för de andra.</translation>
    </message>
    <message>
        <source>%1&apos;s turn - Velkaro 2.2</source>
        <translation>%1s tur - Velkaro 2.2</translation>
    </message>
    <message>
        <source>The game at %1&apos;s table was played as %2: sign in as %2 to rejoin it.</source>
        <translation>Spelet vid %1s bord spelades som %2: logga in som %2 för att återvända till det.</translation>
    </message>
    <message>
        <source>This window is at a table already.</source>
        <translation>Det här fönstret sitter redan vid ett bord.</translation>
    </message>
    <message>
        <source>The game could not be taken up again: the others&apos; record of it did not check out.</source>
        <translation>Spelet kunde inte återupptas: de andras protokoll över det stämde inte.</translation>
    </message>
    <message>
        <source>%1&apos;s table did not take you in.</source>
        <translation>%1s bord tog inte emot dig.</translation>
    </message>
    <message>
        <source>%1&apos;s table is gone: its game is over.</source>
        <translation>%1s bord finns inte längre: spelet är slut.</translation>
    </message>
    <message>
        <source>%1&apos;s table could not be entered: %2</source>
        <translation>Det gick inte att komma in vid %1s bord: %2</translation>
    </message>
    <message>
        <source>Chance to &amp;Win</source>
        <translation>Chans att &amp;vinna</translation>
    </message>
    <message>
        <source>Whole &amp;Table</source>
        <translation>Hela &amp;bordet</translation>
    </message>
    <message>
        <source>St&amp;andings</source>
        <translation>Re&amp;sultat</translation>
    </message>
    <message>
        <source>T&amp;urn Sound</source>
        <translation>&amp;Tursignal</translation>
    </message>
</context>
<context>
    <name>velkaro::THighscore</name>
    <message>
        <source>Highscores</source>
        <translation>Topplista</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Rensa</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Är du säker?</translation>
    </message>
</context>
<context>
    <name>velkaro::TNamnInput</name>
    <message>
        <source>Congratulations</source>
        <translation>Grattis</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ditt namn</translation>
    </message>
    <message>
        <source>You got a highscore!</source>
        <translation>Du kom in på topplistan!</translation>
    </message>
    <message>
        <source>Please enter your name:</source>
        <translation>Skriv ditt namn:</translation>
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
        <translation>Spelarinställningar</translation>
    </message>
    <message>
        <source>Number of Players</source>
        <translation>Antal spelare</translation>
    </message>
    <message>
        <source>Player Names</source>
        <translation>Spelarnas namn</translation>
    </message>
    <message>
        <source>Name of player %1</source>
        <translation>Namn på spelare %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Who plays seat %1</source>
        <translation>Vem spelar plats %1</translation>
    </message>
    <message>
        <source>Played by</source>
        <translation>Spelas av</translation>
    </message>
    <message>
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message>
        <source>Computer (easy)</source>
        <translation>Dator (lätt)</translation>
    </message>
    <message>
        <source>Computer (good)</source>
        <translation>Dator (bra)</translation>
    </message>
    <message>
        <source>Computer (expert)</source>
        <translation>Dator (expert)</translation>
    </message>
    <message>
        <source>Computer (master)</source>
        <translation>Dator (mästare)</translation>
    </message>
    <message>
        <source>%1 (easy)</source>
        <translation>%1 (lätt)</translation>
    </message>
    <message>
        <source>%1 (good)</source>
        <translation>%1 (bra)</translation>
    </message>
    <message>
        <source>%1 (expert)</source>
        <translation>%1 (expert)</translation>
    </message>
    <message>
        <source>%1 (master)</source>
        <translation>%1 (mästare)</translation>
    </message>
    <message>
        <source>Player %1</source>
        <translation>Spelare %1</translation>
    </message>
    <message>
        <source>Last &amp;Table</source>
        <translation>Förra &amp;bordet</translation>
    </message>
    <message>
        <source>The names and players of the last game of two or more players</source>
        <translation>Namnen och spelarna i det senaste spelet med två eller fler spelare</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 hos %2</translation>
    </message>
    <message>
        <source>%1 #%2</source>
        <translation>%1 nr %2</translation>
    </message>
</context>
<context>
    <name>velkaro::TPlayers</name>
    <message>
        <source>Players Score</source>
        <translation>Spelarnas poäng</translation>
    </message>
    <message>
        <source>Player scores</source>
        <translation>Poängställning</translation>
    </message>
    <message>
        <source>Player %1</source>
        <translation>Spelare %1</translation>
    </message>
</context>
<context>
    <name>velkaro::TReview</name>
    <message>
        <source>%1 (column %2)</source>
        <translation>%1 (kolumn %2)</translation>
    </message>
    <message>
        <source>booked %1 for %2</source>
        <translation>satte %1 för %2</translation>
    </message>
    <message>
        <source>book %1 for %2</source>
        <translation>sätta %1 för %2</translation>
    </message>
    <message>
        <source>threw all dice again</source>
        <translation>kastade om alla tärningar</translation>
    </message>
    <message>
        <source>throw all dice again</source>
        <translation>kasta om alla tärningar</translation>
    </message>
    <message>
        <source>kept %1</source>
        <translation>sparade %1</translation>
    </message>
    <message>
        <source>keep %1</source>
        <translation>spara %1</translation>
    </message>
    <message>
        <source>turn %1: %2; best was %3, %4</source>
        <translation>omgång %1: %2; bäst var att %3, %4</translation>
    </message>
    <message>
        <source>Review of the game of %1</source>
        <translation>Granskning av partiet %1</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Omgång</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spelare</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Kast</translation>
    </message>
    <message>
        <source>Dice</source>
        <translation>Tärningar</translation>
    </message>
    <message>
        <source>Choice</source>
        <translation>Val</translation>
    </message>
    <message>
        <source>Best choice</source>
        <translation>Bästa val</translation>
    </message>
    <message>
        <source>Given away</source>
        <translation>Förlorat</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>The coach&apos;s table of these rules is being prepared; the review follows when it is ready.</source>
        <translation>Coachens tabell för dessa regler förbereds; granskningen följer när den är klar.</translation>
    </message>
    <message>
        <source>This game cannot be replayed.</source>
        <translation>Det här spelet kan inte spelas upp igen.</translation>
    </message>
    <message>
        <source>Every choice was the best.</source>
        <translation>Varje val var det bästa.</translation>
    </message>
    <message>
        <source>The costliest choices:</source>
        <translation>De dyraste valen:</translation>
    </message>
    <message>
        <source>(held %1)</source>
        <translation>(sparade %1)</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>whose choice, then the choice</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Everyone&apos;s choices</source>
        <translation>Allas val</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Visa:</translation>
    </message>
</context>
<context>
    <name>velkaro::TSettings</name>
    <message>
        <source>Settings</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Hints</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spel</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Kast</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Håll</translation>
    </message>
    <message>
        <source>Unselect</source>
        <translation>Släpp</translation>
    </message>
    <message>
        <source>High Score</source>
        <translation>Topplista</translation>
    </message>
    <message>
        <source>Yahtzee</source>
        <translation>Yatzy</translation>
    </message>
    <message>
        <source>%1 sound file</source>
        <translation>Ljudfil för %1</translation>
    </message>
    <message>
        <source>Choose the %1 sound file</source>
        <translation>Välj ljudfil för %1</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ljud</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Wave-filer (*.wav)</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Långsam</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Snabb</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Direkt</translation>
    </message>
    <message>
        <source>Computer speed</source>
        <translation>Datorns hastighet</translation>
    </message>
</context>
<context>
    <name>velkaro::TStatistics</name>
    <message>
        <source>%1 % (any column)</source>
        <translation>%1 % (i någon kolumn)</translation>
    </message>
    <message>
        <source>Share of the games with the upper bonus in at least one of the columns</source>
        <translation>Andel av spelen med bonus i minst en av kolumnerna</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regler</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spel</translation>
    </message>
    <message>
        <source>Wins</source>
        <translation>Vinster</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Medel</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>Median</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Bäst</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>Sämst</translation>
    </message>
    <message>
        <source>Bonus</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>Yahtzees</source>
        <translation>Yatzy</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Summor</translation>
    </message>
    <message>
        <source>Over time</source>
        <translation>Över tid</translation>
    </message>
    <message>
        <source>Skill</source>
        <translation>Skicklighet</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportera...</translation>
    </message>
    <message>
        <source>Review...</source>
        <translation>Granska...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Working out the skill of %1 of %2 games...</source>
        <translation>Beräknar skickligheten i %1 av %2 spel...</translation>
    </message>
    <message>
        <source>(no name)</source>
        <translation>(inget namn)</translation>
    </message>
    <message>
        <source>No finished game has been recorded yet.</source>
        <translation>Inget avslutat spel har sparats än.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Totals of %1</source>
        <translation>Summor för %1</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summa</translation>
    </message>
    <message>
        <source>Given away against the best play</source>
        <translation>Förlorat mot bästa spel</translation>
    </message>
    <message>
        <source>The skill of these games is being worked out.</source>
        <translation>Skickligheten i dessa spel beräknas.</translation>
    </message>
    <message>
        <source>The skill is worked out once the coach&apos;s table is ready.</source>
        <translation>Skickligheten beräknas när coachens tabell är klar.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportera</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-filer (*.csv)</translation>
    </message>
    <message>
        <source>Average of the last %1 games</source>
        <translation>Medel av de senaste %1 spelen</translation>
    </message>
</context>
<context>
    <name>velkaro::TableView</name>
    <message>
        <source>Whole Table</source>
        <translation>Hela bordet</translation>
    </message>
    <message>
        <source>Throw</source>
        <translation>Kasta</translation>
    </message>
    <message>
        <source>Chance to win</source>
        <translation>Chans att vinna</translation>
    </message>
    <message>
        <source>×%1</source>
        <translation>×%1</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>kolumn %1</translation>
    </message>
    <message>
        <source>whose turn it is</source>
        <translation>den som står på tur</translation>
    </message>
    <message>
        <source>The game is over.</source>
        <translation>Spelet är slut.</translation>
    </message>
    <message>
        <source>%1&apos;s turn</source>
        <translation>%1s tur</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
</context>
</TS>
