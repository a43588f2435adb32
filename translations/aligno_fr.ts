<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>Aligno</name>
    <message numerus="yes">
        <source>Gagne en %n coups</source>
        <translation>
            <numerusform>Gagne en %n coup</numerusform>
            <numerusform>Gagne en %n coups</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Perd en %n coups</source>
        <translation>
            <numerusform>Perd en %n coup</numerusform>
            <numerusform>Perd en %n coups</numerusform>
        </translation>
    </message>
</context>
</TS>
