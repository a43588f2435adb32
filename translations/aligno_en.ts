<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Aligno</name>
    <message>
        <source>Les données réseau sont invalides</source>
        <translation>The network data is not valid</translation>
    </message>
    <message>
        <source>Mode monoposte activé</source>
        <translation>Back to local play</translation>
    </message>
    <message>
        <source>Le dossier partagé ne répond pas</source>
        <translation>The shared folder is not answering</translation>
    </message>
    <message>
        <source>Les données réseau sont introuvables</source>
        <translation>The network data cannot be found</translation>
    </message>
    <message>
        <source>Aucun adversaire disponible actuellement   </source>
        <translation>No opponent available at the moment   </translation>
    </message>
    <message>
        <source>Pour être averti de la connection d&apos;un autre joueur,</source>
        <translation>To be told when another player connects,</translation>
    </message>
    <message>
        <source>entrez un pseudo de 10 caractères maxi</source>
        <translation>enter a nickname of up to 10 characters</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source> est connecté en attente d&apos;un adversaire</source>
        <translation> is connected and waiting for an opponent</translation>
    </message>
    <message>
        <source>Pour commencer la partie, entrez un pseudo</source>
        <translation>To start the game, enter a nickname</translation>
    </message>
    <message>
        <source>différent de 10 caractères maxi</source>
        <translation>of your own, up to 10 characters</translation>
    </message>
    <message>
        <source>Vous avez les rouges</source>
        <translation>You play red</translation>
    </message>
    <message>
        <source>Les verts commencent</source>
        <translation>Green starts</translation>
    </message>
    <message>
        <source>Jeu en réseau impossible : le dossier du programme est inconnu</source>
        <translation>Network play is not possible: the program&apos;s folder is unknown</translation>
    </message>
    <message>
        <source>(introuvable, nom illisible ou de plus de 255 octets)</source>
        <translation>(not found, unreadable name or longer than 255 bytes)</translation>
    </message>
    <message>
        <source>Une partie réseau est déjà en cours</source>
        <translation>A network game is already under way</translation>
    </message>
    <message>
        <source> vient de se connecter</source>
        <translation> has just connected</translation>
    </message>
    <message>
        <source>Vous pouvez commencer la partie</source>
        <translation>You can start the game</translation>
    </message>
    <message>
        <source>Vous avez les verts</source>
        <translation>You play green</translation>
    </message>
    <message>
        <source> vient de se déconnecter</source>
        <translation> has just disconnected</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Le pseudo doit tenir sur une ligne, sans caractère de contrôle</source>
        <translation>A nickname must fit on one line, without control characters</translation>
    </message>
    <message>
        <source>Le caractère « %1 » ne peut pas figurer dans un pseudo</source>
        <translation>The character “%1” cannot be used in a nickname</translation>
    </message>
    <message>
        <source>Erreur inconnue</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>%1 « %2 » : %3</source>
        <translation>%1 “%2”: %3</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>fichier trop volumineux</source>
        <translation>file too large</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer le fichier</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>quota de disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>opération non permise</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>est un dossier</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée/sortie</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>délai d&apos;attente dépassé</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>le partage n&apos;est plus accessible</source>
        <translation>the share can no longer be reached</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>ressource momentanément indisponible</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message numerus="yes">
        <source>Gagne en %n coups</source>
        <translation>
            <numerusform>Wins in %n move</numerusform>
            <numerusform>Wins in %n moves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Perd en %n coups</source>
        <translation>
            <numerusform>Loses in %n move</numerusform>
            <numerusform>Loses in %n moves</numerusform>
        </translation>
    </message>
    <message>
        <source>Partie nulle</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton</source>
        <translation>Move the mouse over the grid, then click the token</translation>
    </message>
    <message>
        <source>Pointez la grille, cliquez sur le jeton · A : analyse</source>
        <translation>Point at the grid, click the token · A: analysis</translation>
    </message>
    <message>
        <source>COMMENCER</source>
        <translation>START</translation>
    </message>
    <message>
        <source>NOUVELLE PARTIE</source>
        <translation>NEW GAME</translation>
    </message>
    <message>
        <source>ALIGNO Monoposte/Réseau par Quennvar</source>
        <translation>ALIGNO Local/Network by Quennvar</translation>
    </message>
    <message>
        <source>Coup précédent</source>
        <translation>Previous move</translation>
    </message>
    <message>
        <source>Coup suivant</source>
        <translation>Next move</translation>
    </message>
    <message>
        <source>Jetons      Score</source>
        <translation>Tokens      Score</translation>
    </message>
    <message>
        <source>CONTEXTE</source>
        <translation>MODE</translation>
    </message>
    <message>
        <source>MONOPOSTE</source>
        <translation>LOCAL</translation>
    </message>
    <message>
        <source>RESEAU</source>
        <translation>NETWORK</translation>
    </message>
    <message>
        <source>OPTIONS</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>Les VERTS commencent</source>
        <translation>GREEN starts</translation>
    </message>
    <message>
        <source>Les ROUGES commencent</source>
        <translation>RED starts</translation>
    </message>
    <message>
        <source>Choisir les pseudos (mode monoposte)</source>
        <translation>Choose the nicknames (local play)</translation>
    </message>
    <message>
        <source>Jetons contrastés</source>
        <translation>High-contrast tokens</translation>
    </message>
    <message>
        <source>QUITTER</source>
        <translation>QUIT</translation>
    </message>
    <message>
        <source>Adversaire</source>
        <translation>Opponent</translation>
    </message>
    <message>
        <source>Deux joueurs</source>
        <translation>Two players</translation>
    </message>
    <message>
        <source>débutant</source>
        <translation>beginner</translation>
    </message>
    <message>
        <source>moyen</source>
        <translation>intermediate</translation>
    </message>
    <message>
        <source>fort</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>parfait</source>
        <translation>perfect</translation>
    </message>
    <message>
        <source>L&apos;ordinateur (%1)</source>
        <translation>Computer (%1)</translation>
    </message>
    <message>
        <source>Afficher l&apos;analyse</source>
        <translation>Show the analysis</translation>
    </message>
    <message>
        <source>Abandonner la partie en cours ?</source>
        <translation>Abandon the current game?</translation>
    </message>
    <message>
        <source>ABANDONNER LA PARTIE EN COURS ?</source>
        <translation>ABANDON THE CURRENT GAME?</translation>
    </message>
    <message>
        <source>Cette ligne n&apos;est pas une partie : </source>
        <translation>This line is not a game: </translation>
    </message>
    <message>
        <source>Le presse-papiers ne contient pas de partie : il faut une ligne de chiffres de 1 à 7, la colonne de chaque coup, par exemple 4453.</source>
        <translation>The clipboard holds no game: it takes a line of digits from 1 to 7, the column of each move, for example 4453.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas une colonne ; seuls les chiffres de 1 à 7 le sont.</source>
        <translation>“%1” is not a column; only the digits 1 to 7 are.</translation>
    </message>
    <message>
        <source>au coup %1, la colonne %2 est déjà pleine.</source>
        <translation>at move %1, column %2 is already full.</translation>
    </message>
    <message>
        <source>elle continue après le coup %1, qui aligne quatre jetons.</source>
        <translation>it goes on after move %1, which lines up four tokens.</translation>
    </message>
    <message>
        <source>Choix des pseudos</source>
        <translation>Nicknames</translation>
    </message>
    <message>
        <source>Pseudo joueur verts (10 car. maxi)</source>
        <translation>Green player&apos;s nickname (10 characters at most)</translation>
    </message>
    <message>
        <source>Pseudo joueur rouges (10 car. maxi)</source>
        <translation>Red player&apos;s nickname (10 characters at most)</translation>
    </message>
    <message>
        <source>Avancez avec &gt; ou reculez avec &lt;</source>
        <translation>Go forward with &gt; or back with &lt;</translation>
    </message>
    <message>
        <source>Avancez avec &gt;</source>
        <translation>Go forward with &gt;</translation>
    </message>
    <message>
        <source>Ordinateur</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>  COMMENCE</source>
        <translation>  STARTS</translation>
    </message>
    <message>
        <source>PATIENTEZ...</source>
        <translation>PLEASE WAIT...</translation>
    </message>
    <message>
        <source>Le coup n&apos;a pas pu être transmis : il est annulé, vous pouvez le jouer de nouveau.</source>
        <translation>The move could not be sent: it is taken back, you can play it again.</translation>
    </message>
    <message>
        <source>EGALITE</source>
        <translation>DRAW</translation>
    </message>
    <message>
        <source>  GAGNE</source>
        <translation>  WINS</translation>
    </message>
    <message>
        <source>ATTENTE D&apos;UN ADVERSAIRE </source>
        <translation>WAITING FOR AN OPPONENT </translation>
    </message>
    <message>
        <source>vert</source>
        <translation>green</translation>
    </message>
    <message>
        <source>rouge</source>
        <translation>red</translation>
    </message>
    <message>
        <source>vert, du quatre gagnant</source>
        <translation>green, of the winning four</translation>
    </message>
    <message>
        <source>rouge, du quatre gagnant</source>
        <translation>red, of the winning four</translation>
    </message>
    <message>
        <source>vide</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>colonne %1</source>
        <translation>column %1</translation>
    </message>
    <message>
        <source>ligne %1</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>colonne %1, ligne %2 : %3</source>
        <translation>column %1, row %2: %3</translation>
    </message>
    <message>
        <source>Jeton %1 au-dessus de la colonne %2</source>
        <translation>%1 token above column %2</translation>
    </message>
    <message>
        <source>L&apos;ordinateur réfléchit</source>
        <translation>The computer is thinking</translation>
    </message>
    <message>
        <source>Jeton %1 : %2</source>
        <translation>%1 token: %2</translation>
    </message>
    <message>
        <source>Grille</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>Jetons et score</source>
        <translation>Tokens and score</translation>
    </message>
    <message>
        <source>%1 joue colonne %2, ligne %3</source>
        <translation>%1 plays column %2, row %3</translation>
    </message>
    <message>
        <source>Égalité</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Les verts gagnent</source>
        <translation>Green wins</translation>
    </message>
    <message>
        <source>Les rouges gagnent</source>
        <translation>Red wins</translation>
    </message>
    <message>
        <source>Nouvelle partie</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Coup %1 sur %2</source>
        <translation>Move %1 of %2</translation>
    </message>
    <message>
        <source> : </source>
        <translation>: </translation>
    </message>
    <message>
        <source>Pseudo des verts</source>
        <translation>Green&apos;s name</translation>
    </message>
    <message>
        <source>Pseudo des rouges</source>
        <translation>Red&apos;s name</translation>
    </message>
    <message>
        <source>Jetons des verts</source>
        <translation>Green&apos;s tokens</translation>
    </message>
    <message>
        <source>Jetons des rouges</source>
        <translation>Red&apos;s tokens</translation>
    </message>
    <message>
        <source>Score des verts</source>
        <translation>Green&apos;s score</translation>
    </message>
    <message>
        <source>Score des rouges</source>
        <translation>Red&apos;s score</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>. </source>
        <translation>. </translation>
    </message>
    <message>
        <source>colonne %1 : %2</source>
        <translation>column %1: %2</translation>
    </message>
    <message>
        <source>Sons</source>
        <translation>Sounds</translation>
    </message>
    <message>
        <source>Statistiques</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Effacer les statistiques de toutes les parties ?</source>
        <translation>Clear the statistics of every game?</translation>
    </message>
    <message>
        <source>Gagnées
par les verts</source>
        <translation>Won
by green</translation>
    </message>
    <message>
        <source>Gagnées
par les rouges</source>
        <translation>Won
by red</translation>
    </message>
    <message>
        <source>Nulles</source>
        <translation>Drawn</translation>
    </message>
    <message>
        <source>Abandonnées</source>
        <translation>Abandoned</translation>
    </message>
    <message>
        <source>L&apos;ordinateur (débutant)</source>
        <translation>Computer (beginner)</translation>
    </message>
    <message>
        <source>L&apos;ordinateur (moyen)</source>
        <translation>Computer (intermediate)</translation>
    </message>
    <message>
        <source>L&apos;ordinateur (fort)</source>
        <translation>Computer (strong)</translation>
    </message>
    <message>
        <source>L&apos;ordinateur (parfait)</source>
        <translation>Computer (perfect)</translation>
    </message>
    <message>
        <source>Réseau</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Les parties terminées depuis le dernier effacement, sur cet ordinateur.</source>
        <translation>The games finished on this computer since the statistics were last cleared.</translation>
    </message>
    <message>
        <source>Effacer</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
