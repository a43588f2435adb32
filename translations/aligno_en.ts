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
    <message>
        <source>Cliquez dans une colonne · A : analyse · F1 : aide</source>
        <translation>Click a column · A: analysis · F1: help</translation>
    </message>
    <message>
        <source>Aide d&apos;ALIGNO</source>
        <translation>ALIGNO help</translation>
    </message>
    <message>
        <source>La règle</source>
        <translation>The rules</translation>
    </message>
    <message>
        <source>Deux joueurs, les verts et les rouges, lâchent tour à tour un jeton dans l&apos;une des sept colonnes.</source>
        <translation>Two players, green and red, take turns dropping a token into one of the seven columns.</translation>
    </message>
    <message>
        <source>Le jeton tombe au plus bas de sa colonne.</source>
        <translation>The token falls to the lowest free cell of its column.</translation>
    </message>
    <message>
        <source>Le premier qui aligne quatre jetons de sa couleur gagne : en ligne, en colonne ou en diagonale. Ses quatre jetons sont marqués d&apos;une croix jaune.</source>
        <translation>The first to line up four tokens of their colour wins: across, down or on a diagonal. The four tokens are marked with a yellow cross.</translation>
    </message>
    <message>
        <source>Une grille pleine sans alignement est une égalité. La partie suivante, l&apos;autre couleur commence.</source>
        <translation>A full board with no four in a row is a draw. In the next game, the other colour starts.</translation>
    </message>
    <message>
        <source>Jouer un coup</source>
        <translation>Making a move</translation>
    </message>
    <message>
        <source>Choisissez COMMENCER. Le jeton à jouer suit la souris au-dessus de la grille.</source>
        <translation>Choose START. The token to play follows the mouse above the board.</translation>
    </message>
    <message>
        <source>Cliquez dans une colonne, sur la grille ou sur le jeton : le jeton y tombe.</source>
        <translation>Click a column, on the board or on the token: the token drops into it.</translation>
    </message>
    <message>
        <source>Au clavier, les flèches déplacent le jeton, Entrée ou Espace le lâchent, les chiffres 1 à 7 le lâchent dans leur colonne.</source>
        <translation>With the keyboard, the arrows move the token, Enter or Space drops it, and the digits 1 to 7 drop it into their column.</translation>
    </message>
    <message>
        <source>L&apos;historique</source>
        <translation>The history</translation>
    </message>
    <message>
        <source>Les boutons « &amp;lt; » et « &amp;gt; » montrent le coup précédent et le suivant.</source>
        <translation>The “&amp;lt;” and “&amp;gt;” buttons show the previous and the next move.</translation>
    </message>
    <message>
        <source>En monoposte, on peut reprendre la partie d&apos;une position passée : les coups qui la suivaient sont effacés.</source>
        <translation>In local play you may play on from an earlier position: the moves that followed it are forgotten.</translation>
    </message>
    <message>
        <source>L&apos;ordinateur</source>
        <translation>The computer</translation>
    </message>
    <message>
        <source>OPTIONS, Adversaire : l&apos;ordinateur joue les rouges, au niveau débutant, moyen, fort ou parfait.</source>
        <translation>OPTIONS, Opponent: the computer plays red, as a beginner, intermediate, strong or perfect player.</translation>
    </message>
    <message>
        <source>Débutant se trompe souvent. Parfait joue toujours le meilleur coup.</source>
        <translation>The beginner often slips. The perfect player always plays the best move.</translation>
    </message>
    <message>
        <source>Son dernier coup est entouré d&apos;un anneau jaune, comme celui de l&apos;adversaire en réseau.</source>
        <translation>Its last move has a yellow ring, as has the opponent&apos;s in network play.</translation>
    </message>
    <message>
        <source>Ctrl+Z revient à la dernière position où c&apos;est à vous de jouer.</source>
        <translation>Ctrl+Z goes back to the last position where it is your move.</translation>
    </message>
    <message>
        <source>L&apos;analyse</source>
        <translation>The analysis</translation>
    </message>
    <message>
        <source>OPTIONS, Afficher l&apos;analyse, ou la touche A : une marque au-dessus de chaque colonne dit ce que vaut le coup pour celui qui joue, si chacun joue ensuite au mieux.</source>
        <translation>OPTIONS, Show the analysis, or the A key: a mark above each column says what that move gives the player to move, if both play their best afterwards.</translation>
    </message>
    <message>
        <source>« +3 » : le coup gagne, en 3 coups de celui qui joue.</source>
        <translation>“+3”: the move wins, within 3 moves of the player to move.</translation>
    </message>
    <message>
        <source>« = » : la partie sera nulle.</source>
        <translation>“=”: the game will be a draw.</translation>
    </message>
    <message>
        <source>« -5 » : le coup perd, en 5 coups.</source>
        <translation>“-5”: the move loses, within 5 moves.</translation>
    </message>
    <message>
        <source>Les meilleures colonnes sont entourées. La souris posée sur une marque en donne la phrase.</source>
        <translation>The best columns are outlined. Rest the mouse on a mark to read it in words.</translation>
    </message>
    <message>
        <source>Le réseau</source>
        <translation>Network play</translation>
    </message>
    <message>
        <source>CONTEXTE, RESEAU : deux copies du programme jouent l&apos;une contre l&apos;autre par un même dossier partagé : celui d&apos;où elles sont lancées, ou celui choisi dans OPTIONS, Dossier du jeu en réseau...</source>
        <translation>MODE, NETWORK: two copies of the program play against each other through one shared folder: the one they are started from, or the one chosen in OPTIONS, Network play folder...</translation>
    </message>
    <message>
        <source>La première attend. La seconde la rejoint, et la partie commence : les verts attendaient, les rouges ont rejoint.</source>
        <translation>The first one waits. The second one joins it and the game starts: green waited, red joined.</translation>
    </message>
    <message>
        <source>Les deux copies ne se parlent que par deux fichiers de ce dossier, Alignoconnectes.txt et AlignoJeu.txt.</source>
        <translation>The two copies talk only through two files in that folder, Alignoconnectes.txt and AlignoJeu.txt.</translation>
    </message>
    <message>
        <source>Les touches</source>
        <translation>The keys</translation>
    </message>
    <message>
        <source>← →</source>
        <translation>← →</translation>
    </message>
    <message>
        <source>déplacer le jeton</source>
        <translation>move the token</translation>
    </message>
    <message>
        <source>Entrée, Espace</source>
        <translation>Enter, Space</translation>
    </message>
    <message>
        <source>lâcher le jeton</source>
        <translation>drop the token</translation>
    </message>
    <message>
        <source>1 à 7</source>
        <translation>1 to 7</translation>
    </message>
    <message>
        <source>jouer dans cette colonne</source>
        <translation>play in that column</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>coup précédent</source>
        <translation>previous move</translation>
    </message>
    <message>
        <source>Ctrl+Y, Ctrl+Maj+Z</source>
        <translation>Ctrl+Y, Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>coup suivant</source>
        <translation>next move</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>afficher ou cacher l&apos;analyse</source>
        <translation>show or hide the analysis</translation>
    </message>
    <message>
        <source>Ctrl+C, Ctrl+V</source>
        <translation>Ctrl+C, Ctrl+V</translation>
    </message>
    <message>
        <source>copier la partie, coller une partie</source>
        <translation>copy the game, paste a game</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>cette aide</source>
        <translation>this help</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>plein écran ; Échap ou F11 pour en sortir</source>
        <translation>full screen; Escape or F11 to leave it</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Ce dossier est synchronisé entre plusieurs machines :</source>
        <translation>This folder is kept in step between several machines:</translation>
    </message>
    <message>
        <source>les coups mettront quelques secondes à arriver.</source>
        <translation>moves will take a few seconds to arrive.</translation>
    </message>
    <message>
        <source>%1 ne répond plus</source>
        <translation>%1 is not answering any more</translation>
    </message>
    <message>
        <source>Voulez-vous l&apos;attendre encore ?</source>
        <translation>Do you want to wait for them a little longer?</translation>
    </message>
    <message>
        <source>(Non : retour au mode monoposte)</source>
        <translation>(No: back to local play)</translation>
    </message>
    <message>
        <source>%1 a quitté la partie puis est revenu</source>
        <translation>%1 left the game and came back</translation>
    </message>
    <message>
        <source>Les réglages ne peuvent pas être enregistrés dans « %1 » : %2.
Ils resteront ceux d&apos;aujourd&apos;hui jusqu&apos;à la fermeture du programme.</source>
        <translation>The settings cannot be saved in “%1”: %2.
They will stay as they are today until the program closes.</translation>
    </message>
    <message>
        <source>Alt+← Alt+→</source>
        <translation>Alt+← Alt+→</translation>
    </message>
    <message>
        <source>coup précédent, coup suivant</source>
        <translation>previous move, next move</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>les menus, puis les flèches, Entrée et Échap</source>
        <translation>the menus, then the arrows, Enter and Escape</translation>
    </message>
    <message>
        <source>Le fichier de réglages « %1 » ne pouvait pas être lu : il est gardé sous le nom « %2 », et un nouveau fichier de réglages le remplace.</source>
        <translation>The settings file “%1” could not be read: it is kept under the name “%2”, and a new settings file takes its place.</translation>
    </message>
    <message>
        <source>Dossier du jeu en réseau</source>
        <translation>Network play folder</translation>
    </message>
    <message>
        <source>Le dossier « %1 » ne peut pas servir au jeu en réseau : il est introuvable, ou son nom est illisible ou de plus de 255 octets.</source>
        <translation>The folder “%1” cannot be used for network play: it cannot be found, or its name is unreadable or longer than 255 bytes.</translation>
    </message>
    <message>
        <source>Le dossier du programme, « %1 », ne peut pas être écrit : le jeu en réseau a besoin d&apos;un dossier que vous et votre adversaire pouvez écrire tous les deux (un dossier partagé).
Choisir ce dossier ?</source>
        <translation>The program&apos;s folder, “%1”, cannot be written: network play needs a folder that both you and your opponent can write (a shared folder).
Choose that folder?</translation>
    </message>
    <message>
        <source>Dossier du jeu en réseau...</source>
        <translation>Network play folder...</translation>
    </message>
    <message>
        <source>(c&apos;est-à-dire autre que « %1 », et de 10 caractères au plus)</source>
        <translation>(that is, not “%1”)</translation>
    </message>
    <message>
        <source>Ce pseudo est déjà pris par le joueur en attente</source>
        <translation>This nickname is already taken by the waiting player</translation>
    </message>
    <message>
        <source>dernier signe de vie de %1 il y a %2 min</source>
        <translation>last sign of life from %1 %2 min ago</translation>
    </message>
    <message>
        <source>dernier signe de vie de %1 il y a %2 s</source>
        <translation>last sign of life from %1 %2 s ago</translation>
    </message>
    <message>
        <source>environ %1 s par coup sur un dossier synchronisé</source>
        <translation>about %1 s a move on a synchronised folder</translation>
    </message>
    <message>
        <source>quelques secondes par coup sur un dossier synchronisé</source>
        <translation>a few seconds a move on a synchronised folder</translation>
    </message>
    <message>
        <source>environ %1 s sur un dossier synchronisé</source>
        <translation>about %1 s on a synchronised folder</translation>
    </message>
    <message>
        <source>quelques secondes sur un dossier synchronisé</source>
        <translation>a few seconds on a synchronised folder</translation>
    </message>
    <message>
        <source>%1 a préparé la partie suivante : NOUVELLE PARTIE pour la jouer</source>
        <translation>%1 has set up the next game: NEW GAME to play it</translation>
    </message>
    <message>
        <source>La partie suivante commence dès que %1 a reçu le dernier coup</source>
        <translation>The next game starts as soon as %1 has received the last move</translation>
    </message>
    <message>
        <source>À vous de jouer</source>
        <translation>Your turn</translation>
    </message>
    <message>
        <source>Au tour de %1</source>
        <translation>%1&apos;s turn</translation>
    </message>
    <message>
        <source>coup envoyé</source>
        <translation>move sent</translation>
    </message>
    <message>
        <source>%1 le recevra après avoir choisi NOUVELLE PARTIE</source>
        <translation>%1 gets it after choosing NEW GAME</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>colonne pleine</source>
        <translation>column full</translation>
    </message>
    <message>
        <source>tombera ligne %1</source>
        <translation>will land in row %1</translation>
    </message>
    <message>
        <source>l&apos;ordinateur</source>
        <translation>the computer</translation>
    </message>
    <message>
        <source>Score : verts %1, rouges %2</source>
        <translation>Score: green %1, red %2</translation>
    </message>
    <message>
        <source>Égalité : la grille est pleine. </source>
        <translation>Draw: the board is full. </translation>
    </message>
    <message>
        <source>colonne %1, lignes %2 à %3</source>
        <translation>column %1, rows %2 to %3</translation>
    </message>
    <message>
        <source>ligne %1, colonnes %2 à %3</source>
        <translation>row %1, columns %2 to %3</translation>
    </message>
    <message>
        <source>diagonale de la colonne %1, ligne %2 à la colonne %3, ligne %4</source>
        <translation>diagonal from column %1, row %2 to column %3, row %4</translation>
    </message>
    <message>
        <source>colonne %1, ligne %2</source>
        <translation>column %1, row %2</translation>
    </message>
    <message>
        <source> ; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1 gagne</source>
        <translation>%1 wins</translation>
    </message>
    <message>
        <source>pleine</source>
        <translation>full</translation>
    </message>
    <message>
        <source>libre à la ligne %1</source>
        <translation>free at row %1</translation>
    </message>
    <message>
        <source>colonne %1 %2</source>
        <translation>column %1 %2</translation>
    </message>
    <message>
        <source>ligne %1 : %2</source>
        <translation>row %1: %2</translation>
    </message>
    <message>
        <source>Grille vide</source>
        <translation>Empty board</translation>
    </message>
    <message>
        <source>lignes 1 à %1 vides</source>
        <translation>rows 1 to %1 empty</translation>
    </message>
    <message>
        <source>ligne 1 vide</source>
        <translation>row 1 empty</translation>
    </message>
    <message>
        <source>adversaire : en réseau</source>
        <translation>opponent: over the network</translation>
    </message>
    <message>
        <source>adversaire : deux joueurs</source>
        <translation>opponent: two players</translation>
    </message>
    <message>
        <source>adversaire : l&apos;ordinateur, niveau débutant</source>
        <translation>opponent: the computer, beginner level</translation>
    </message>
    <message>
        <source>adversaire : l&apos;ordinateur, niveau moyen</source>
        <translation>opponent: the computer, intermediate level</translation>
    </message>
    <message>
        <source>adversaire : l&apos;ordinateur, niveau fort</source>
        <translation>opponent: the computer, strong level</translation>
    </message>
    <message>
        <source>adversaire : l&apos;ordinateur, niveau parfait</source>
        <translation>opponent: the computer, perfect level</translation>
    </message>
    <message>
        <source>les verts</source>
        <translation>green</translation>
    </message>
    <message>
        <source>les rouges</source>
        <translation>red</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Pas de partie en cours : en attente d&apos;un adversaire</source>
        <translation>No game under way: waiting for an opponent</translation>
    </message>
    <message>
        <source>Pas de partie en cours : les rouges commencent, choisissez COMMENCER</source>
        <translation>No game under way: red starts, choose START</translation>
    </message>
    <message>
        <source>Pas de partie en cours : les verts commencent, choisissez COMMENCER</source>
        <translation>No game under way: green starts, choose START</translation>
    </message>
    <message>
        <source>Partie finie en %1 coups</source>
        <translation>Game over after %1 moves</translation>
    </message>
    <message>
        <source>égalité</source>
        <translation>a draw</translation>
    </message>
    <message>
        <source>gagnée par %1</source>
        <translation>won by %1</translation>
    </message>
    <message>
        <source>Au tour de : %1</source>
        <translation>Turn: %1</translation>
    </message>
    <message>
        <source>c&apos;est à vous</source>
        <translation>it is your move</translation>
    </message>
    <message>
        <source>coup %1</source>
        <translation>move %1</translation>
    </message>
    <message>
        <source>position %1 sur %2 de l&apos;historique</source>
        <translation>position %1 of %2 in the history</translation>
    </message>
    <message>
        <source>verts : %1 jetons, score %2</source>
        <translation>green: %1 tokens, score %2</translation>
    </message>
    <message>
        <source>rouges : %1 jetons, score %2</source>
        <translation>red: %1 tokens, score %2</translation>
    </message>
    <message>
        <source>dernier coup : %1, colonne %2, ligne %3</source>
        <translation>last move: %1, column %2, row %3</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Pas de partie en cours : choisissez COMMENCER</source>
        <translation>No game under way: choose START</translation>
    </message>
    <message>
        <source>La partie est finie : choisissez NOUVELLE PARTIE</source>
        <translation>The game is over: choose NEW GAME</translation>
    </message>
    <message>
        <source>C&apos;est au tour de l&apos;ordinateur : avancez dans l&apos;historique avec Alt+Droite</source>
        <translation>It is the computer&apos;s turn: go forward through the history with Alt+Right</translation>
    </message>
    <message>
        <source>C&apos;est au tour de l&apos;ordinateur</source>
        <translation>It is the computer&apos;s turn</translation>
    </message>
    <message>
        <source>Avancez jusqu&apos;au dernier coup avec Alt+Droite</source>
        <translation>Go forward to the last move with Alt+Right</translation>
    </message>
    <message>
        <source>C&apos;est au tour de l&apos;adversaire</source>
        <translation>It is your opponent&apos;s turn</translation>
    </message>
    <message>
        <source>Ce n&apos;est pas votre tour</source>
        <translation>It is not your turn</translation>
    </message>
    <message>
        <source>Le jeton tombe</source>
        <translation>The token is falling</translation>
    </message>
    <message>
        <source>Colonne %1 pleine</source>
        <translation>Column %1 is full</translation>
    </message>
    <message>
        <source>Aucun coup dans l&apos;historique</source>
        <translation>No move in the history</translation>
    </message>
    <message>
        <source>Pas de coup suivant : c&apos;est le dernier, coup %1</source>
        <translation>No next move: this is the last one, move %1</translation>
    </message>
    <message>
        <source>Pas de coup précédent</source>
        <translation>No previous move</translation>
    </message>
    <message>
        <source>Bord gauche de la grille, colonne 1</source>
        <translation>Left edge of the board, column 1</translation>
    </message>
    <message>
        <source>Bord droit de la grille, colonne %1</source>
        <translation>Right edge of the board, column %1</translation>
    </message>
    <message>
        <source>Bord gauche de la grille</source>
        <translation>Left edge of the board</translation>
    </message>
    <message>
        <source>Bord droit de la grille</source>
        <translation>Right edge of the board</translation>
    </message>
    <message>
        <source>Haut de la grille</source>
        <translation>Top of the board</translation>
    </message>
    <message>
        <source>Bas de la grille</source>
        <translation>Bottom of the board</translation>
    </message>
    <message>
        <source>Avancez (Alt+→) ou reculez (Alt+←)</source>
        <translation>Forward (Alt+→) or back (Alt+←)</translation>
    </message>
    <message>
        <source>Avancez avec Alt+→</source>
        <translation>Go forward with Alt+→</translation>
    </message>
    <message>
        <source>Cliquez dans une colonne ou appuyez sur 1 à 7 · S : état · F1 : aide</source>
        <translation>Click a column or press 1 to 7 · S: status · F1: help</translation>
    </message>
    <message>
        <source>Cliquez ou appuyez sur 1 à 7 · A : analyse · F1 : aide</source>
        <translation>Click or press 1 to 7 · A: analysis · F1: help</translation>
    </message>
    <message>
        <source>Image : un coin de la grille en fin de partie, les quatre jetons verts alignés sur la ligne du bas marqués d&apos;une croix, deux jetons rouges au-dessus.</source>
        <translation>Picture: a corner of the board at the end of a game, the four green tokens lined up on the bottom row marked with a cross, two red tokens above them.</translation>
    </message>
    <message>
        <source>Image : le jeton à jouer, vert, avec sa flèche vers la grille.</source>
        <translation>Picture: the token to play, green, with its arrow pointing at the board.</translation>
    </message>
    <message>
        <source>Au clavier : Alt+← et Alt+→, ou Ctrl+Z et Ctrl+Y.</source>
        <translation>With the keyboard: Alt+← and Alt+→, or Ctrl+Z and Ctrl+Y.</translation>
    </message>
    <message>
        <source>Au clavier et avec un lecteur d&apos;écran</source>
        <translation>With the keyboard and a screen reader</translation>
    </message>
    <message>
        <source>Tout se joue au clavier, et un lecteur d&apos;écran comme Orca dit ce qui se passe : le jeton offert et la ligne où il tombera, chaque coup, la fin de la partie, chaque touche refusée et pourquoi (colonne pleine, tour de l&apos;ordinateur, bord de la grille).</source>
        <translation>Everything can be played from the keyboard, and a screen reader such as Orca says what happens: the token offered and the row it would land in, every move, the end of the game, every key refused and why (a full column, the computer&apos;s turn, the edge of the board).</translation>
    </message>
    <message>
        <source>La grille est un tableau de 6 lignes et 7 colonnes, la ligne 1 en haut. Ctrl et les flèches, ou Alt+Maj et les flèches, y promènent un curseur qui dit chaque case : « colonne 4, ligne 6 : vert ».</source>
        <translation>The board is a table of 6 rows and 7 columns, row 1 at the top. Ctrl and the arrows, or Alt+Shift and the arrows, move a cursor over it that says each cell: “column 4, row 6: green”.</translation>
    </message>
    <message>
        <source>C lit la colonne sous le jeton, du bas vers le haut : « colonne 4 : vert, rouge, libre à la ligne 4 ». G lit toute la grille, ligne par ligne depuis le bas. S dit à qui c&apos;est le tour, le coup, les jetons et les scores, l&apos;adversaire et le dernier coup.</source>
        <translation>C reads the column under the token, from the bottom up: “column 4: green, red, free at row 4”. G reads the whole board, row by row from the bottom. S says whose turn it is, the move, the tokens and the scores, the opponent and the last move.</translation>
    </message>
    <message>
        <source>F10 ouvre les menus ; les flèches y passent de l&apos;un à l&apos;autre, Entrée choisit, Échap revient à la grille. Dans cette aide, les flèches et Page suivante la parcourent, Échap la ferme.</source>
        <translation>F10 opens the menus; the arrows go from one to the next, Enter chooses, Escape goes back to the board. In this help, the arrows and Page Down move through it, Escape closes it.</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>lire la colonne sous le jeton</source>
        <translation>read the column under the token</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>lire toute la grille</source>
        <translation>read the whole board</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>dire l&apos;état de la partie</source>
        <translation>say the state of the game</translation>
    </message>
    <message>
        <source>Ctrl+flèches, Alt+Maj+flèches</source>
        <translation>Ctrl+arrows, Alt+Shift+arrows</translation>
    </message>
    <message>
        <source>parcourir les cases de la grille</source>
        <translation>walk the cells of the board</translation>
    </message>
    <message>
        <source>Adversaire : %1</source>
        <translation>Opponent: %1</translation>
    </message>
    <message>
        <source>Analyse affichée</source>
        <translation>Analysis shown</translation>
    </message>
    <message>
        <source>Analyse cachée</source>
        <translation>Analysis hidden</translation>
    </message>
    <message>
        <source>Rien à copier : aucune partie</source>
        <translation>Nothing to copy: no game</translation>
    </message>
    <message>
        <source>Rien à copier en réseau</source>
        <translation>Nothing to copy in network play</translation>
    </message>
    <message>
        <source>Partie copiée, coups : %1</source>
        <translation>Game copied, moves: %1</translation>
    </message>
    <message>
        <source>Statistiques effacées</source>
        <translation>Statistics cleared</translation>
    </message>
    <message>
        <source>menu %1</source>
        <translation>menu %1</translation>
    </message>
    <message>
        <source>Partie collée : %1 coups</source>
        <translation>Pasted game: %1 moves</translation>
    </message>
    <message>
        <source>L&apos;inscription de %1 a pris la place de la vôtre</source>
        <translation>The registration of %1 took the place of yours</translation>
    </message>
    <message>
        <source>Le dossier partagé refuse le signe de vie de cette copie :</source>
        <translation>The shared folder refuses this copy&apos;s sign of life:</translation>
    </message>
    <message>
        <source>votre adversaire pourra vous croire parti.</source>
        <translation>your opponent may take you for gone.</translation>
    </message>
    <message>
        <source>Le signe de vie de %1 est illisible (droits du fichier) :</source>
        <translation>The sign of life of %1 cannot be read (the file&apos;s permissions):</translation>
    </message>
    <message>
        <source>cette copie ne peut plus savoir s&apos;il est encore là.</source>
        <translation>this copy can no longer tell whether they are still there.</translation>
    </message>
</context>
</TS>
