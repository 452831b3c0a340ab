<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Captions longer than any real translation's: the card's font must step down until they fit. -->
<TS version="2.1" language="de_DE">
<context>
    <name>Category</name>
    <message>
        <source>Ones</source>
        <translation>Augensumme Einser</translation>
    </message>
</context>
<context>
    <name>velkaro::TForm1</name>
    <message>
        <source>Total</source>
        <comment>card total</comment>
        <translation>Gesamtergebnis</translation>
    </message>
</context>
</TS>
