<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CheckPanel</name>
    <message>
        <source>Case</source>
        <translation>Cas</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>What differs</source>
        <translation>Ce qui diffère</translation>
    </message>
    <message>
        <source>Expected output</source>
        <translation>Sortie attendue</translation>
    </message>
    <message>
        <source>The program&apos;s output</source>
        <translation>La sortie du programme</translation>
    </message>
    <message>
        <source>The cases are still running.</source>
        <translation>Les cas tournent encore.</translation>
    </message>
    <message>
        <source>Save the program first: its cases are found beside its file.</source>
        <translation>Enregistrez d&apos;abord le programme : ses cas se trouvent à côté de son fichier.</translation>
    </message>
    <message>
        <source>No cases for this program: put NAME.input and NAME.expected in a folder named after it, or beside it (%1).</source>
        <translation>Aucun cas pour ce programme : mettez NOM.input et NOM.expected dans un dossier à son nom, ou à côté de lui (%1).</translation>
    </message>
    <message numerus="yes">
        <source>Running %n case(s)...</source>
        <translation>
            <numerusform>%n cas en cours...</numerusform>
            <numerusform>%n cas en cours...</numerusform>
        </translation>
    </message>
    <message>
        <source>Does not compile: %1</source>
        <translation>Ne compile pas : %1</translation>
    </message>
</context>
<context>
    <name>CodeEditor</name>
    <message>
        <source>%1 becomes %2</source>
        <translation>%1 devient %2</translation>
    </message>
</context>
<context>
    <name>CompilerMessages</name>
    <message>
        <source>A &apos;;&apos; is missing at the end of line %1: each instruction ends with &apos;;&apos;.</source>
        <translation>Il manque un « ; » à la fin de la ligne %1 : chaque instruction se termine par « ; ».</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not declared: declare it, with its type, before using it.</source>
        <translation>« %1 » n&apos;est pas déclaré : déclarez-le, avec son type, avant de l&apos;utiliser.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not declared; the closest declared name is &apos;%2&apos; (line %3): write a name exactly as it was declared, capitals included.</source>
        <translation>« %1 » n&apos;est pas déclaré ; le nom déclaré le plus proche est « %2 » (ligne %3) : écrivez un nom exactement comme il a été déclaré, majuscules comprises.</translation>
    </message>
    <message>
        <source>%1 is not a keyword: did you mean %2?</source>
        <translation>%1 n&apos;est pas un mot-clé : vouliez-vous écrire %2 ?</translation>
    </message>
    <message>
        <source>%1 stores what it reads into a variable: give the variable&apos;s address, &amp;%2.</source>
        <translation>%1 range ce qu&apos;il lit dans une variable : donnez l&apos;adresse de la variable, &amp;%2.</translation>
    </message>
    <message>
        <source>%1 is for a %2, but the value given is a %3: for a %3, write %4.</source>
        <translation>%1 est pour un %2, mais la valeur donnée est un %3 : pour un %3, écrivez %4.</translation>
    </message>
    <message>
        <source>the program cannot be built: %1 is neither a keyword nor a function of the program</source>
        <translation>le programme ne peut pas être construit : %1 n&apos;est ni un mot-clé ni une fonction du programme</translation>
    </message>
    <message>
        <source>the program cannot be built: it has no main program; write it between %1 and %2</source>
        <translation>le programme ne peut pas être construit : il n&apos;a pas de programme principal ; écrivez-le entre %1 et %2</translation>
    </message>
</context>
<context>
    <name>Dap</name>
    <message>
        <source>the program is not running</source>
        <translation>le programme ne tourne pas</translation>
    </message>
    <message>
        <source>the program is already running; pause it first</source>
        <translation>le programme tourne déjà ; mettez-le d&apos;abord en pause</translation>
    </message>
    <message>
        <source>%1: the program stopped on signal %2 (%3)
</source>
        <translation>%1 : le programme s&apos;est arrêté sur le signal %2 (%3)
</translation>
    </message>
    <message>
        <source>the program stopped on signal %1 (%2)</source>
        <translation>le programme s&apos;est arrêté sur le signal %1 (%2)</translation>
    </message>
    <message>
        <source>set when the program is launched</source>
        <translation>posé quand le programme sera lancé</translation>
    </message>
    <message>
        <source>no code on this line or after it</source>
        <translation>pas de code sur cette ligne ni après</translation>
    </message>
    <message>
        <source>the program is not stopped</source>
        <translation>le programme n&apos;est pas arrêté</translation>
    </message>
    <message>
        <source>main program</source>
        <translation>programme principal</translation>
    </message>
    <message>
        <source>no frame %1</source>
        <translation>pas de cadre %1</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>no variables under reference %1</source>
        <translation>pas de variables sous la référence %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; must be a string</source>
        <translation>« %1 » doit être une chaîne</translation>
    </message>
    <message>
        <source>a program is already launched in this session</source>
        <translation>un programme est déjà lancé dans cette session</translation>
    </message>
    <message>
        <source>launch needs &quot;program&quot;: the pseudo-code file</source>
        <translation>launch demande « program » : le fichier de pseudo-code</translation>
    </message>
    <message>
        <source>&apos;args&apos; must be a list of strings</source>
        <translation>« args » doit être une liste de chaînes</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: larger than 16 MiB, too large to debug</source>
        <translation>%1 : plus de 16 Mio, trop grand pour le débogage</translation>
    </message>
    <message>
        <source>unknown encoding &apos;%1&apos;</source>
        <translation>encodage inconnu « %1 »</translation>
    </message>
    <message>
        <source>cannot create a build folder: %1</source>
        <translation>impossible de créer un dossier de compilation : %1</translation>
    </message>
    <message>
        <source>cannot work in the folder &apos;%1&apos;</source>
        <translation>impossible de travailler dans le dossier « %1 »</translation>
    </message>
    <message>
        <source>Quendorak: %1</source>
        <translation>Quendorak : %1</translation>
    </message>
    <message>
        <source>no program: launch one first</source>
        <translation>aucun programme : lancez-en un d&apos;abord</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a variable here</source>
        <translation>« %1 » n&apos;est pas une variable ici</translation>
    </message>
    <message>
        <source>The Quendorak debug adapter: speaks the Debug Adapter Protocol on standard input and output, to step through a pseudo-code program line by line (gdb runs it).
Editors start it themselves; see the README for each editor&apos;s settings.</source>
        <translation>L&apos;adaptateur de débogage de Quendorak : parle le Debug Adapter Protocol sur l&apos;entrée et la sortie standard, pour exécuter un programme en pseudo-code pas à pas, ligne par ligne (gdb l&apos;exécute).
Les éditeurs le lancent eux-mêmes ; voir le README pour les réglages de chaque éditeur.</translation>
    </message>
    <message>
        <source>Hold the terminal the editor opened for the program (the adapter starts this itself).</source>
        <translation>Tenir le terminal que l&apos;éditeur a ouvert pour le programme (l&apos;adaptateur le lance lui-même).</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche la version.</translation>
    </message>
    <message>
        <source>the message is not valid JSON: %1 at byte %2</source>
        <translation>le message n&apos;est pas du JSON valide : %1 à l&apos;octet %2</translation>
    </message>
    <message>
        <source>the message is not a JSON object</source>
        <translation>le message n&apos;est pas un objet JSON</translation>
    </message>
    <message>
        <source>a message needs &quot;type&quot;: &quot;request&quot; and a &quot;command&quot;</source>
        <translation>un message demande « type » : « request » et une « command »</translation>
    </message>
    <message>
        <source>unknown request &apos;%1&apos;</source>
        <translation>requête inconnue « %1 »</translation>
    </message>
    <message>
        <source>the arguments of &apos;%1&apos; are not an object</source>
        <translation>les arguments de « %1 » ne sont pas un objet</translation>
    </message>
    <message>
        <source>%1: not a file</source>
        <translation>%1 : ce n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>the session was ended before the program started</source>
        <translation>la session a été terminée avant le démarrage du programme</translation>
    </message>
</context>
<context>
    <name>DebugPanel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valeur</translation>
    </message>
    <message>
        <source>Type the program&apos;s input here, then Enter</source>
        <translation>Tapez ici ce que le programme demande, puis Entrée</translation>
    </message>
    <message>
        <source>Export the Trace Table...</source>
        <translation>Exporter le tableau de suivi...</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Trace Table</source>
        <translation>Tableau de suivi</translation>
    </message>
    <message>
        <source>Stopped at line %1 (step %2)</source>
        <translation>Arrêté à la ligne %1 (pas %2)</translation>
    </message>
    <message>
        <source>Step %1 of %2, line %3: going back over the steps made</source>
        <translation>Pas %1 sur %2, ligne %3 : retour sur les pas déjà faits</translation>
    </message>
    <message>
        <source>main program</source>
        <translation>programme principal</translation>
    </message>
    <message>
        <source>step</source>
        <translation>pas</translation>
    </message>
    <message>
        <source>line</source>
        <translation>ligne</translation>
    </message>
    <message>
        <source>code</source>
        <translation>code</translation>
    </message>
    <message>
        <source>output</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>there is no trace table yet</source>
        <translation>il n&apos;y a pas encore de tableau de suivi</translation>
    </message>
    <message>
        <source>Trace table</source>
        <translation>Tableau de suivi</translation>
    </message>
    <message>
        <source>Export the Trace Table</source>
        <translation>Exporter le tableau de suivi</translation>
    </message>
    <message>
        <source>Web page (*.html);;Spreadsheet (*.csv)</source>
        <translation>Page web (*.html);;Tableur (*.csv)</translation>
    </message>
    <message>
        <source>Quendorak Studio</source>
        <translation>Quendorak Studio</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>DebugSession</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: the program ended with status %2</source>
        <translation>%1 : le programme s&apos;est terminé avec le code %2</translation>
    </message>
    <message>
        <source>%1: the program stopped on signal %2 (%3)</source>
        <translation>%1 : le programme s&apos;est arrêté sur le signal %2 (%3)</translation>
    </message>
    <message>
        <source>%1: stopped</source>
        <translation>%1 : arrêté</translation>
    </message>
</context>
<context>
    <name>Diagnostics</name>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to read what is typed, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour lire ce qui est tapé, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to print, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour afficher, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to give a function&apos;s result, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour donner le résultat d&apos;une fonction, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; a loop that runs at least once starts with &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; une boucle qui s&apos;exécute au moins une fois commence par « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to choose by a value, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour choisir selon une valeur, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; the type of numbers with a decimal point is &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; le type des nombres à virgule est « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; true is the marker &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; vrai s&apos;écrit avec le marqueur « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; false is the marker &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; faux s&apos;écrit avec le marqueur « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to open a file, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour ouvrir un fichier, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to close a file, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour fermer un fichier, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to read from a file, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour lire dans un fichier, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; to write to a file, write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; pour écrire dans un fichier, écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; the vocabulary has no counting loop: write C&apos;s &apos;%2 (i = 0; i &lt; n; i++)&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; le vocabulaire n&apos;a pas de boucle qui compte : écrivez celle du C, « %2 (i = 0; i &lt; n; i++) »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; in C a block ends with &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; en C, un bloc se termine par « %2 »</translation>
    </message>
    <message>
        <source>unknown keyword &apos;%1&apos; left as is; did you mean &apos;%2&apos;?</source>
        <translation>mot-clé inconnu « %1 » laissé tel quel ; vouliez-vous dire « %2 » ?</translation>
    </message>
    <message>
        <source>unknown marker &apos;%1&apos; left as is; did you mean &apos;%2&apos;?</source>
        <translation>marqueur inconnu « %1 » laissé tel quel ; vouliez-vous dire « %2 » ?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes %2 followed by &apos;%3&apos;</source>
        <translation>« %1 » devient %2 suivi de « %3 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes &apos;%2&apos;</source>
        <translation>« %1 » devient « %2 »</translation>
    </message>
    <message>
        <source>%1: a keyword is rewritten even at the start of a longer name; write &apos;%2&apos; on its own</source>
        <translation>%1 : un mot-clé est remplacé même au début d&apos;un nom plus long ; écrivez « %2 » seul</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes &apos;%2&apos;: &apos;%3&apos; is a marker even as a subscript; write &apos;%4&apos; to index with a variable</source>
        <translation>« %1 » devient « %2 » : « %3 » est un marqueur même comme indice ; écrivez « %4 » pour indexer avec une variable</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in a comment becomes %2, whose lines end up outside the comment; write &apos;%3&apos; without its &apos;%4&apos;</source>
        <translation>« %1 » dans un commentaire devient %2, dont les lignes se retrouvent hors du commentaire ; écrivez « %3 » sans son « %4 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in a comment becomes %2 there too; write &apos;%3&apos; without its &apos;%4&apos;</source>
        <translation>« %1 » dans un commentaire y devient aussi %2 ; écrivez « %3 » sans son « %4 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in a comment becomes %2 there too; write &apos;%3&apos; to keep the comment as written</source>
        <translation>« %1 » dans un commentaire y devient aussi %2 ; écrivez « %3 » pour garder le commentaire tel quel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in a string literal becomes %2, which breaks the string; write &apos;%3&apos; to print it as written</source>
        <translation>« %1 » dans une chaîne devient %2, ce qui casse la chaîne ; écrivez « %3 » pour l&apos;afficher tel quel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; in a string literal becomes %2; write &apos;%3&apos; to print it as written</source>
        <translation>« %1 » dans une chaîne devient %2 ; écrivez « %3 » pour l&apos;afficher tel quel</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes &apos;%2&apos;, which brings its own &apos;;&apos;, so this one is an empty statement (one that ends an &apos;if&apos; before its &apos;else&apos;); remove it</source>
        <translation>« %1 » devient « %2 », qui apporte son propre « ; » : celui-ci est une instruction vide (qui termine un « if » avant son « else ») ; supprimez-le</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes %2 above the include lines that &apos;%3&apos; brings, so &lt;%4&gt; does not declare it yet; add &apos;%5&apos; at the top</source>
        <translation>« %1 » devient %2 au-dessus des lignes d&apos;inclusion qu&apos;apporte « %3 », donc &lt;%4&gt; ne le déclare pas encore ; ajoutez « %5 » en tête</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes %2 above the include lines that &apos;%3&apos; brings; the console header &apos;%4&apos; comes first, but with the %5 runtime it does not include &lt;%6&gt;; add &apos;%7&apos; at the top</source>
        <translation>« %1 » devient %2 au-dessus des lignes d&apos;inclusion qu&apos;apporte « %3 » ; l&apos;en-tête de console « %4 » vient en premier, mais avec l&apos;environnement %5 il n&apos;inclut pas &lt;%6&gt; ; ajoutez « %7 » en tête</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>« %1 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; becomes %2, but the console header that declares it comes only with one of %3; add &apos;%4&apos; at the top</source>
        <translation>« %1 » devient %2, mais l&apos;en-tête de console qui le déclare ne vient qu&apos;avec l&apos;un de %3 ; ajoutez « %4 » en tête</translation>
    </message>
    <message>
        <source>&apos;%1&apos; opens &apos;%2&apos; with &quot;%3&quot;, which empties the file, and &apos;%2&apos; is read before anything is written to it; write &quot;r+&quot; to read what the file holds</source>
        <translation>« %1 » ouvre « %2 » en mode &quot;%3&quot;, qui vide le fichier, et « %2 » est lu avant que rien n&apos;y soit écrit ; écrivez &quot;r+&quot; pour lire ce que contient le fichier</translation>
    </message>
    <message>
        <source>&apos;%1&apos; opens the program frame but no &apos;%2&apos; closes it, so &apos;main&apos; has no closing &apos;}&apos;; add &apos;%2&apos; at the end of the main program</source>
        <translation>« %1 » ouvre le cadre du programme mais aucun « %2 » ne le ferme : « main » n&apos;a pas d&apos;accolade « } » finale ; ajoutez « %2 » à la fin du programme principal</translation>
    </message>
    <message>
        <source>&apos;%1&apos; closes a program frame that no &apos;%2&apos; opens, so its &apos;}&apos; closes nothing; add &apos;%2&apos; where the main program starts</source>
        <translation>« %1 » ferme un cadre de programme qu&apos;aucun « %2 » n&apos;ouvre : son « } » ne ferme rien ; ajoutez « %2 » au début du programme principal</translation>
    </message>
    <message>
        <source>a second &apos;%1&apos; opens a second &apos;main&apos; inside the first; a program has one &apos;%1&apos;</source>
        <translation>un second « %1 » ouvre un second « main » dans le premier ; un programme n&apos;a qu&apos;un « %1 »</translation>
    </message>
    <message>
        <source>a second &apos;%1&apos; closes the frame again, and its &apos;}&apos; closes nothing; a program has one &apos;%1&apos;</source>
        <translation>un second « %1 » referme le cadre, et son « } » ne ferme rien ; un programme n&apos;a qu&apos;un « %1 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; comes before &apos;%2&apos;, so the frame closes before it opens; put &apos;%1&apos; after the main program</source>
        <translation>« %1 » vient avant « %2 » : le cadre se ferme avant de s&apos;ouvrir ; placez « %1 » après le programme principal</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no keyword and is left as is; &apos;%2&apos; is a marker, written in square brackets without &apos;%3&apos;: write &apos;%2&apos;</source>
        <translation>« %1 » n&apos;est pas un mot-clé et reste tel quel ; « %2 » est un marqueur, qui s&apos;écrit entre crochets et sans « %3 » : écrivez « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is left as is: a keyword is written with its letters in their case, &apos;%2&apos;</source>
        <translation>« %1 » reste tel quel : un mot-clé s&apos;écrit avec ses majuscules et minuscules, « %2 »</translation>
    </message>
    <message>
        <source>&apos;%1&apos; without its square brackets stays &apos;%1&apos;, which C reads as a name; write the marker &apos;%2&apos;, which becomes &apos;%3&apos;</source>
        <translation>« %1 » sans ses crochets reste « %1 », que le C lit comme un nom ; écrivez le marqueur « %2 », qui devient « %3 »</translation>
    </message>
    <message>
        <source>the program frame&apos;s opening (include lines, &apos;int main(...)&apos; and &apos;{&apos;)</source>
        <translation>l&apos;ouverture du cadre du programme (lignes d&apos;inclusion, « int main(...) » et « { »)</translation>
    </message>
    <message>
        <source>the program frame&apos;s closing (&apos;return 0;&apos; and &apos;}&apos;)</source>
        <translation>la fermeture du cadre du programme (« return 0; » et « } »)</translation>
    </message>
</context>
<context>
    <name>DocumentWidget</name>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2 : %3</translation>
    </message>
    <message>
        <source>%1:%2: %3 [%4]</source>
        <translation>%1:%2 : %3 [%4]</translation>
    </message>
    <message>
        <source>A fix is available: Edit &gt; Apply Fix</source>
        <translation>Une correction existe : Édition &gt; Appliquer la correction</translation>
    </message>
    <message>
        <source>the file could not be written</source>
        <translation>le fichier n&apos;a pas pu être écrit</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>cannot write %1: it is a folder, a device or a pipe, not a file</source>
        <translation>impossible d&apos;écrire %1 : c&apos;est un dossier, un périphérique ou un tube, pas un fichier</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>Encoding</name>
    <message>
        <source>this looks like %1 without a byte-order mark (NUL bytes between the letters); give --encoding %2</source>
        <translation>cela ressemble à du %1 sans marque d’ordre des octets (des octets NUL entre les lettres) ; donnez --encoding %2</translation>
    </message>
    <message>
        <source>not valid %1 at %2</source>
        <translation>pas du %1 valide à la %2</translation>
    </message>
    <message>
        <source>; it looks like %1: try --encoding %2</source>
        <translation> ; cela ressemble à du %1 : essayez --encoding %2</translation>
    </message>
    <message>
        <source>; try --encoding windows-1252</source>
        <translation> ; essayez --encoding windows-1252</translation>
    </message>
    <message>
        <source>%1 would not give back the same bytes at %2 (it has several forms for some characters); exact encodings: %3</source>
        <translation>%1 ne rendrait pas les mêmes octets à la %2 (il a plusieurs formes pour certains caractères) ; encodages exacts : %3</translation>
    </message>
    <message>
        <source>%1 keeps a state between characters, so its bytes cannot be given back as they were read; exact encodings: %2</source>
        <translation>%1 garde un état d’un caractère à l’autre, ses octets ne peuvent donc pas être rendus tels qu’ils ont été lus ; encodages exacts : %2</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>ligne %1, colonne %2</translation>
    </message>
    <message>
        <source>%1 text without a byte-order mark; give --encoding %2le or %2be</source>
        <translation>texte %1 sans marque d&apos;ordre des octets ; indiquez --encoding %2le ou %2be</translation>
    </message>
    <message>
        <source>the byte-order mark says %1%2, not %3</source>
        <translation>la marque d&apos;ordre des octets indique %1%2, pas %3</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Remplacer par</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Previous</source>
        <translation>&amp;Précédent</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>&amp;Remplacer</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Rechercher :</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Remplacer :</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n remplacé</numerusform>
            <numerusform>%n remplacés</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Flowchart</name>
    <message>
        <source>unreadable here: line %1</source>
        <translation>illisible ici : ligne %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>cannot write a temporary folder</source>
        <translation>impossible d&apos;écrire un dossier temporaire</translation>
    </message>
    <message>
        <source>the C parser could not read the program</source>
        <translation>l&apos;analyseur C n&apos;a pas pu lire le programme</translation>
    </message>
</context>
<context>
    <name>FlowchartView</name>
    <message>
        <source>Zoom In</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Imprimer...</translation>
    </message>
    <message>
        <source>Export the Flowchart</source>
        <translation>Exporter l&apos;algorigramme</translation>
    </message>
    <message>
        <source>SVG (*.svg);;PNG (*.png);;PDF (*.pdf)</source>
        <translation>SVG (*.svg);;PNG (*.png);;PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Quendorak Studio</source>
        <translation>Quendorak Studio</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>Lsp</name>
    <message>
        <source>Remove &apos;%1&apos;</source>
        <translation>Supprimer « %1 »</translation>
    </message>
    <message>
        <source>Insert &apos;%1&apos;</source>
        <translation>Insérer « %1 »</translation>
    </message>
    <message>
        <source>Write &apos;%1&apos;</source>
        <translation>Écrire « %1 »</translation>
    </message>
    <message>
        <source>The Quendorak language server: speaks the Language Server Protocol on standard input and output.
Editors start it themselves; see the README for each editor&apos;s settings.</source>
        <translation>Le serveur de langage de Quendorak : il parle le Language Server Protocol sur l&apos;entrée et la sortie standard.
Les éditeurs le lancent eux-mêmes ; voir le README pour les réglages de chaque éditeur.</translation>
    </message>
    <message>
        <source>Use standard input and output (the only transport).</source>
        <translation>Utilise l&apos;entrée et la sortie standard (le seul transport).</translation>
    </message>
    <message>
        <source>The editor&apos;s process (accepted; the server ends with its input).</source>
        <translation>Le processus de l&apos;éditeur (accepté ; le serveur s&apos;arrête avec son entrée).</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche la version.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos; ignored</source>
        <translation>option inconnue « %1 » ignorée</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a position</source>
        <translation>« %1 » n&apos;est pas une position</translation>
    </message>
    <message>
        <source>a message held bytes that are not UTF-8: they were read as U+FFFD (said only once)</source>
        <translation>un message contenait des octets qui ne sont pas de l&apos;UTF-8 : ils ont été lus comme U+FFFD (signalé une seule fois)</translation>
    </message>
    <message>
        <source>not JSON: %1</source>
        <translation>pas du JSON : %1</translation>
    </message>
    <message>
        <source>a message is a JSON object</source>
        <translation>un message est un objet JSON</translation>
    </message>
    <message>
        <source>an id is a number or a string</source>
        <translation>un id est un nombre ou une chaîne</translation>
    </message>
    <message>
        <source>a request needs a method</source>
        <translation>une requête demande une méthode</translation>
    </message>
    <message>
        <source>the request was cancelled</source>
        <translation>la requête a été annulée</translation>
    </message>
    <message>
        <source>initialize was already received</source>
        <translation>initialize a déjà été reçu</translation>
    </message>
    <message>
        <source>the server is not initialized</source>
        <translation>le serveur n&apos;est pas initialisé</translation>
    </message>
    <message>
        <source>the server is shut down</source>
        <translation>le serveur est arrêté</translation>
    </message>
    <message>
        <source>unknown method &apos;%1&apos;</source>
        <translation>méthode inconnue « %1 »</translation>
    </message>
    <message>
        <source>params must be an object</source>
        <translation>params doit être un objet</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire insuffisante</translation>
    </message>
    <message>
        <source>%1 ignored: %2</source>
        <translation>%1 ignoré : %2</translation>
    </message>
    <message>
        <source>%1 ignored: out of memory</source>
        <translation>%1 ignoré : mémoire insuffisante</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not an open document</source>
        <translation>« %1 » n&apos;est pas un document ouvert</translation>
    </message>
    <message>
        <source>didOpen needs a uri and a text</source>
        <translation>didOpen demande une uri et un texte</translation>
    </message>
    <message>
        <source>a change needs a text</source>
        <translation>une modification demande un texte</translation>
    </message>
    <message>
        <source>`%1` becomes `%2`</source>
        <translation>`%1` devient `%2`</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Debug</source>
        <translation>Pas à pas</translation>
    </message>
    <message>
        <source>De&amp;bug</source>
        <translation>&amp;Pas à pas</translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation>&amp;Pas à pas</translation>
    </message>
    <message>
        <source>&amp;Debug / Continue</source>
        <translation>&amp;Déboguer / Continuer</translation>
    </message>
    <message>
        <source>&amp;Next Line</source>
        <translation>Ligne &amp;suivante</translation>
    </message>
    <message>
        <source>&amp;Step Into</source>
        <translation>&amp;Entrer dans la fonction</translation>
    </message>
    <message>
        <source>&amp;Finish the Function</source>
        <translation>&amp;Finir la fonction</translation>
    </message>
    <message>
        <source>Step &amp;Back</source>
        <translation>Pas en &amp;arrière</translation>
    </message>
    <message>
        <source>S&amp;top Debugging</source>
        <translation>&amp;Arrêter le pas à pas</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rétablir</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Rechercher...</translation>
    </message>
    <message>
        <source>Find and &amp;Replace...</source>
        <translation>Rechercher et &amp;remplacer...</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>Rechercher le &amp;suivant</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>Rechercher le pré&amp;cédent</translation>
    </message>
    <message>
        <source>&amp;Go to Line...</source>
        <translation>&amp;Aller à la ligne...</translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation>Aller à la ligne</translation>
    </message>
    <message>
        <source>Line (1 to %1):</source>
        <translation>Ligne (1 à %1) :</translation>
    </message>
    <message>
        <source>Apply &amp;Fix</source>
        <translation>Appliquer la &amp;correction</translation>
    </message>
    <message>
        <source>No fix here: choose a diagnostic that has one</source>
        <translation>Pas de correction ici : choisissez un diagnostic qui en a une</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open (%1)</source>
        <translation>Ouvrir (%1)</translation>
    </message>
    <message>
        <source>Pseudo-code (%1);;All files (*)</source>
        <translation>Pseudo-code (%1);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>%1 was changed on disk by another program since it was opened. Replace it with this version?</source>
        <translation>%1 a été modifié sur le disque par un autre programme depuis son ouverture. Le remplacer par cette version ?</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Enregistrer sous</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 a des modifications non enregistrées. Les enregistrer ?</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 was changed on disk; saving will ask before replacing it</source>
        <translation>%1 a été modifié sur le disque ; l&apos;enregistrement demandera avant de le remplacer</translation>
    </message>
    <message>
        <source>%1 was changed on disk by another program. Reload it?</source>
        <translation>%1 a été modifié sur le disque par un autre programme. Le recharger ?</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>Open with &amp;Encoding</source>
        <translation>Ouvrir avec l&apos;&amp;encodage</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Ouvrir un fichier &amp;récent</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>Save with En&amp;coding</source>
        <translation>Enregistrer avec l&apos;en&amp;codage</translation>
    </message>
    <message>
        <source>E&amp;xport C...</source>
        <translation>E&amp;xporter le C...</translation>
    </message>
    <message>
        <source>Export C</source>
        <translation>Exporter le C</translation>
    </message>
    <message>
        <source>C files (*.c)</source>
        <translation>Fichiers C (*.c)</translation>
    </message>
    <message>
        <source>Export &amp;PDF...</source>
        <translation>Exporter en &amp;PDF...</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Read Again As</source>
        <translation>Relire comme</translation>
    </message>
    <message>
        <source>Convert on Save To</source>
        <translation>Convertir à l&apos;enregistrement en</translation>
    </message>
    <message>
        <source>Reading %1 again as %2 gives up the changes that are not saved. Go on?</source>
        <translation>Relire %1 comme %2 abandonne les modifications non enregistrées. Continuer ?</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>Quendorak Studio: write pseudo-code, see its C, run it.</source>
        <translation>Quendorak Studio : écrivez du pseudo-code, voyez son C, lancez-le.</translation>
    </message>
    <message>
        <source>Encoding of the files named (default: found from their bytes).</source>
        <translation>Encodage des fichiers nommés (par défaut : déduit de leurs octets).</translation>
    </message>
    <message>
        <source>Pseudo-code files to open.</source>
        <translation>Fichiers de pseudo-code à ouvrir.</translation>
    </message>
    <message>
        <source>Hello world in the program&apos;s frame</source>
        <translation>Bonjour tout le monde dans le cadre du programme</translation>
    </message>
    <message>
        <source>Input and output with every format marker</source>
        <translation>Entrées et sorties avec chaque marqueur de format</translation>
    </message>
    <message>
        <source>Loops, conditions, logical markers and functions</source>
        <translation>Boucles, conditions, marqueurs logiques et fonctions</translation>
    </message>
    <message>
        <source>Writing, reading and removing a file</source>
        <translation>Écrire, lire et supprimer un fichier</translation>
    </message>
    <message>
        <source>Colours, cursor, clear screen, waiting and pause</source>
        <translation>Couleurs, curseur, effacement de l&apos;écran, attente et pause</translation>
    </message>
    <message>
        <source>Quendorak Studio</source>
        <translation>Quendorak Studio</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Exécuter</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Running...</source>
        <translation>En cours...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Vocabulary</source>
        <translation>&amp;Vocabulaire</translation>
    </message>
    <message>
        <source>&amp;Examples</source>
        <translation>&amp;Exemples</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>About Quendorak Studio</source>
        <translation>À propos de Quendorak Studio</translation>
    </message>
    <message>
        <source>Quendorak Studio %1
Write pseudo-code, see its C, run it.</source>
        <translation>Quendorak Studio %1
Écrivez du pseudo-code, voyez son C, lancez-le.</translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <source>%1[*] - Quendorak Studio</source>
        <translation>%1[*] - Quendorak Studio</translation>
    </message>
    <message>
        <source>install mingw-w64 (gcc) or Visual Studio&apos;s C tools (cl)</source>
        <translation>installez mingw-w64 (gcc) ou les outils C de Visual Studio (cl)</translation>
    </message>
    <message>
        <source>install gcc (on Debian or Ubuntu: sudo apt-get install gcc)</source>
        <translation>installez gcc (sous Debian ou Ubuntu : sudo apt-get install gcc)</translation>
    </message>
    <message>
        <source>The C compiler chosen in Settings &gt; Compiler (%1) was not found or cannot run: choose another there, or %2.</source>
        <translation>Le compilateur C choisi dans Réglages &gt; Compilateur (%1) est introuvable ou ne peut pas s&apos;exécuter : choisissez-en un autre, ou %2.</translation>
    </message>
    <message>
        <source>%1: choose a compiler in Settings &gt; Compiler, or %2.</source>
        <translation>%1 : choisissez un compilateur dans Réglages &gt; Compilateur, ou %2.</translation>
    </message>
    <message>
        <source>No C compiler found: %1, or choose one in Settings &gt; Compiler.</source>
        <translation>Aucun compilateur C trouvé : %1, ou choisissez-en un dans Réglages &gt; Compilateur.</translation>
    </message>
    <message>
        <source>Building %1...</source>
        <translation>Construction de %1...</translation>
    </message>
    <message>
        <source>Flowchart</source>
        <translation>Algorigramme</translation>
    </message>
    <message>
        <source>&amp;Flowchart</source>
        <translation>&amp;Algorigramme</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>C&amp;heck Results</source>
        <translation>Résultats de la &amp;vérification</translation>
    </message>
    <message>
        <source>&amp;Check with the Cases</source>
        <translation>&amp;Vérifier avec les cas</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Réglages</translation>
    </message>
    <message>
        <source>&amp;Compiler...</source>
        <translation>&amp;Compilateur...</translation>
    </message>
    <message>
        <source>Compiler</source>
        <translation>Compilateur</translation>
    </message>
    <message>
        <source>The C compiler Run uses (a name on PATH such as gcc, or a full path);
empty for the first of cc, gcc and clang found:</source>
        <translation>Le compilateur C qu&apos;Exécuter utilise (un nom du PATH comme gcc, ou un chemin complet) ;
vide pour le premier trouvé de cc, gcc et clang :</translation>
    </message>
    <message>
        <source>Console &amp;Scrollback...</source>
        <translation>&amp;Historique de la console...</translation>
    </message>
    <message>
        <source>Console Scrollback</source>
        <translation>Historique de la console</translation>
    </message>
    <message>
        <source>Lines the console keeps above its screen (the oldest go first):</source>
        <translation>Lignes que la console garde au-dessus de son écran (les plus anciennes partent d&apos;abord) :</translation>
    </message>
    <message>
        <source>&amp;Encoding of Files That Are Not UTF-8</source>
        <translation>&amp;Encodage des fichiers qui ne sont pas en UTF-8</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>&amp;Console</source>
        <translation>&amp;Console</translation>
    </message>
    <message>
        <source>&amp;C</source>
        <translation>&amp;C</translation>
    </message>
    <message>
        <source>&amp;Diagnostics</source>
        <translation>&amp;Diagnostics</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Barre d&apos;outils</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>Barre d&apos;é&amp;tat</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Agrandir</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>&amp;Réduire</translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation>Taille &amp;normale</translation>
    </message>
    <message>
        <source>T&amp;heme</source>
        <translation>T&amp;hème</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;Système</translation>
    </message>
    <message>
        <source>&amp;Light</source>
        <translation>&amp;Clair</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Sombre</translation>
    </message>
    <message>
        <source>&amp;Reset Layout</source>
        <translation>&amp;Rétablir la disposition</translation>
    </message>
    <message>
        <source>The file&apos;s encoding: read it again in another one, or convert it on the next save</source>
        <translation>L&apos;encodage du fichier : le relire dans un autre, ou le convertir au prochain enregistrement</translation>
    </message>
    <message>
        <source>The file&apos;s line breaks, kept line by line when it is saved</source>
        <translation>Les fins de ligne du fichier, gardées ligne par ligne à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Line %1, Column %2</source>
        <translation>Ligne %1, colonne %2</translation>
    </message>
    <message>
        <source>quendorak-studio: no display to open a window on (DISPLAY is not set): start it from a desktop session</source>
        <translation>quendorak-studio : aucun écran où ouvrir une fenêtre (DISPLAY n’est pas défini) : lancez-le depuis une session de bureau</translation>
    </message>
</context>
<context>
    <name>Runner</name>
    <message>
        <source>%1: stopped</source>
        <translation>%1 : arrêté</translation>
    </message>
    <message>
        <source>%1: the program ended with status %2</source>
        <translation>%1 : le programme s&apos;est terminé avec le code %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
</context>
<context>
    <name>TerminalView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1 is a folder: choose a file in it</source>
        <translation>%1 est un dossier : choisissez un fichier dedans</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a device or a pipe): the studio opens only files</source>
        <translation>%1 n&apos;est pas un fichier ordinaire (un périphérique ou un tube) : le studio n&apos;ouvre que des fichiers</translation>
    </message>
    <message>
        <source>%1 is too large to open: not enough memory</source>
        <translation>%1 est trop grand pour être ouvert : pas assez de mémoire</translation>
    </message>
    <message>
        <source>unknown encoding &apos;%1&apos;</source>
        <translation>encodage inconnu « %1 »</translation>
    </message>
    <message>
        <source>%1; open it with File &gt; Open with Encoding</source>
        <translation>%1 ; ouvrez-le avec Fichier &gt; Ouvrir avec l&apos;encodage</translation>
    </message>
    <message>
        <source>mixed</source>
        <translation>mixtes</translation>
    </message>
    <message>
        <source>the text holds characters that %1 cannot hold; save it as UTF-8 (File &gt; Save with Encoding &gt; utf-8)</source>
        <translation>le texte contient des caractères que %1 ne peut pas représenter ; enregistrez-le en UTF-8 (Fichier &gt; Enregistrer avec l&apos;encodage &gt; utf-8)</translation>
    </message>
</context>
<context>
    <name>Vocabulary</name>
    <message>
        <source>Opens the main program: the include lines, then &apos;int main(int argc, char *argv[])&apos; and &apos;{&apos;.</source>
        <translation>Ouvre le programme principal : les lignes d&apos;inclusion, puis « int main(int argc, char *argv[]) » et « { ».</translation>
    </message>
    <message>
        <source>Prints text; the format markers say where values go: GAffiche(&quot;[%entier]&quot;, n);</source>
        <translation>Affiche un texte ; les marqueurs de format disent où vont les valeurs : GAffiche(&quot;[%entier]&quot;, n);</translation>
    </message>
    <message>
        <source>Reads what is typed into variables; give their addresses: GPrend(&quot;[%entier]&quot;, &amp;n);</source>
        <translation>Lit ce qui est tapé dans des variables ; donnez leur adresse : GPrend(&quot;[%entier]&quot;, &amp;n);</translation>
    </message>
    <message>
        <source>Runs a command of the Windows console: GSysteme(&quot;[couleur] 0A&quot;);</source>
        <translation>Lance une commande de la console Windows : GSysteme(&quot;[couleur] 0A&quot;);</translation>
    </message>
    <message>
        <source>The type of whole numbers: GEntier n = 0;</source>
        <translation>Le type des nombres entiers : GEntier n = 0;</translation>
    </message>
    <message>
        <source>The type of numbers with a decimal point: GDouble moyenne;</source>
        <translation>Le type des nombres à virgule : GDouble moyenne;</translation>
    </message>
    <message>
        <source>The type of one character; an array of them holds text: GCaractere nom[20];</source>
        <translation>Le type d&apos;un caractère ; un tableau de caractères contient un texte : GCaractere nom[20];</translation>
    </message>
    <message>
        <source>No value: a function that returns nothing or takes nothing: GVide f(GVide)</source>
        <translation>Aucune valeur : une fonction qui ne rend rien ou ne prend rien : GVide f(GVide)</translation>
    </message>
    <message>
        <source>Gives a function&apos;s result and leaves it: GRetourne n * 2;</source>
        <translation>Rend le résultat d&apos;une fonction et la quitte : GRetourne n * 2;</translation>
    </message>
    <message>
        <source>Starts a loop that runs at least once, closed by GTantQue: GBoucler { ... } GTantQue (n &lt; 10);</source>
        <translation>Commence une boucle exécutée au moins une fois, fermée par GTantQue : GBoucler { ... } GTantQue (n &lt; 10);</translation>
    </message>
    <message>
        <source>Repeats while its condition holds: GTantQue (n &gt; 0) { ... }</source>
        <translation>Répète tant que sa condition est vraie : GTantQue (n &gt; 0) { ... }</translation>
    </message>
    <message>
        <source>Chooses by a value, with case and default: GChoix (n) { case 1: ... }</source>
        <translation>Choisit selon une valeur, avec case et default : GChoix (n) { case 1: ... }</translation>
    </message>
    <message>
        <source>Leaves a GChoix; brings its own &apos;;&apos;.</source>
        <translation>Sort d&apos;un GChoix ; apporte son propre « ; ».</translation>
    </message>
    <message>
        <source>Goes to a new line; brings its own &apos;;&apos;.</source>
        <translation>Passe à la ligne ; apporte son propre « ; ».</translation>
    </message>
    <message>
        <source>Leaves a blank line; brings its own &apos;;&apos;.</source>
        <translation>Saute une ligne ; apporte son propre « ; ».</translation>
    </message>
    <message>
        <source>Waits for one key; brings its own &apos;;&apos; and needs the console header.</source>
        <translation>Attend une touche ; apporte son propre « ; » et demande l&apos;en-tête de console.</translation>
    </message>
    <message>
        <source>Clears the console; brings its own &apos;;&apos;.</source>
        <translation>Efface la console ; apporte son propre « ; ».</translation>
    </message>
    <message>
        <source>Sets the text colour, a colour marker or 0-15: GCouleurTexte([rouge]);</source>
        <translation>Change la couleur du texte, un marqueur de couleur ou 0 à 15 : GCouleurTexte([rouge]);</translation>
    </message>
    <message>
        <source>Moves the cursor to a column and a line, (1, 1) at the top left: GDeplaceCurseur(10, 5);</source>
        <translation>Place le curseur à une colonne et une ligne, (1, 1) en haut à gauche : GDeplaceCurseur(10, 5);</translation>
    </message>
    <message>
        <source>Waits that many milliseconds: GAttend(500);</source>
        <translation>Attend ce nombre de millisecondes : GAttend(500);</translation>
    </message>
    <message>
        <source>Sets the console window&apos;s title: GNomProgramme(&quot;Jeu&quot;);</source>
        <translation>Donne son titre à la fenêtre de la console : GNomProgramme(&quot;Jeu&quot;);</translation>
    </message>
    <message>
        <source>The file mode &quot;w+&quot;: read and write, emptying the file first; to read a file, write &quot;r&quot; or &quot;r+&quot;.</source>
        <translation>Le mode de fichier &quot;w+&quot; : lire et écrire, en vidant d&apos;abord le fichier ; pour lire un fichier, écrivez &quot;r&quot; ou &quot;r+&quot;.</translation>
    </message>
    <message>
        <source>The type of an open file: GFichier f;</source>
        <translation>Le type d&apos;un fichier ouvert : GFichier f;</translation>
    </message>
    <message>
        <source>Opens a file in a mode: f = GOuvrirFichier(&quot;notes.txt&quot;, &quot;r&quot;);</source>
        <translation>Ouvre un fichier dans un mode : f = GOuvrirFichier(&quot;notes.txt&quot;, &quot;r&quot;);</translation>
    </message>
    <message>
        <source>Writes to an open file, as GAffiche does: GEcrireDansFichier(f, &quot;[%entier]&quot;, n);</source>
        <translation>Écrit dans un fichier ouvert, comme GAffiche : GEcrireDansFichier(f, &quot;[%entier]&quot;, n);</translation>
    </message>
    <message>
        <source>Reads from an open file, as GPrend does: GLireDansFichier(f, &quot;[%entier]&quot;, &amp;n);</source>
        <translation>Lit dans un fichier ouvert, comme GPrend : GLireDansFichier(f, &quot;[%entier]&quot;, &amp;n);</translation>
    </message>
    <message>
        <source>Closes an open file: GFermeFichier(f);</source>
        <translation>Ferme un fichier ouvert : GFermeFichier(f);</translation>
    </message>
    <message>
        <source>Deletes a file: GSupprimeFichier(&quot;notes.txt&quot;);</source>
        <translation>Supprime un fichier : GSupprimeFichier(&quot;notes.txt&quot;);</translation>
    </message>
    <message>
        <source>Calls the main program again, as one statement.</source>
        <translation>Appelle de nouveau le programme principal, en une instruction.</translation>
    </message>
    <message>
        <source>In a format, a whole number (GEntier).</source>
        <translation>Dans un format, un nombre entier (GEntier).</translation>
    </message>
    <message>
        <source>In a format, a number with a decimal point (GDouble).</source>
        <translation>Dans un format, un nombre à virgule (GDouble).</translation>
    </message>
    <message>
        <source>In a format, one character (GCaractere).</source>
        <translation>Dans un format, un caractère (GCaractere).</translation>
    </message>
    <message>
        <source>In a format, a text (an array of GCaractere).</source>
        <translation>Dans un format, un texte (un tableau de GCaractere).</translation>
    </message>
    <message>
        <source>False, 0 (spelt without the &apos;c&apos;).</source>
        <translation>Faux, 0 (écrit sans le « c »).</translation>
    </message>
    <message>
        <source>True, 1.</source>
        <translation>Vrai, 1.</translation>
    </message>
    <message>
        <source>Logical or: [si] (a &lt; 0 [ou] a &gt; 9)</source>
        <translation>Ou logique : [si] (a &lt; 0 [ou] a &gt; 9)</translation>
    </message>
    <message>
        <source>Logical and: [si] (a &gt;= 0 [et] a &lt;= 9)</source>
        <translation>Et logique : [si] (a &gt;= 0 [et] a &lt;= 9)</translation>
    </message>
    <message>
        <source>If its condition holds: [si] (n &gt; 0) GAffiche(&quot;positif&quot;);</source>
        <translation>Si sa condition est vraie : [si] (n &gt; 0) GAffiche(&quot;positif&quot;);</translation>
    </message>
    <message>
        <source>Otherwise, after a [si]: [sinon] GAffiche(&quot;non&quot;);</source>
        <translation>Sinon, après un [si] : [sinon] GAffiche(&quot;non&quot;);</translation>
    </message>
    <message>
        <source>The Windows command that colours the whole console, in GSysteme: GSysteme(&quot;[couleur] 1E&quot;);</source>
        <translation>La commande Windows qui colore toute la console, dans GSysteme : GSysteme(&quot;[couleur] 1E&quot;);</translation>
    </message>
    <message>
        <source>Colour 0, black.</source>
        <translation>Couleur 0, noir.</translation>
    </message>
    <message>
        <source>Colour 1, blue.</source>
        <translation>Couleur 1, bleu.</translation>
    </message>
    <message>
        <source>Colour 2, green.</source>
        <translation>Couleur 2, vert.</translation>
    </message>
    <message>
        <source>Colour 3, cyan.</source>
        <translation>Couleur 3, cyan.</translation>
    </message>
    <message>
        <source>Colour 4, red.</source>
        <translation>Couleur 4, rouge.</translation>
    </message>
    <message>
        <source>Colour 5, purple.</source>
        <translation>Couleur 5, violet.</translation>
    </message>
    <message>
        <source>Colour 6, brown.</source>
        <translation>Couleur 6, marron.</translation>
    </message>
    <message>
        <source>Colour 7, light grey.</source>
        <translation>Couleur 7, gris clair.</translation>
    </message>
    <message>
        <source>Colour 8, grey.</source>
        <translation>Couleur 8, gris.</translation>
    </message>
    <message>
        <source>Colour 9, light blue.</source>
        <translation>Couleur 9, bleu clair.</translation>
    </message>
    <message>
        <source>Colour 10, light green.</source>
        <translation>Couleur 10, vert clair.</translation>
    </message>
    <message>
        <source>Colour 11, light cyan.</source>
        <translation>Couleur 11, cyan clair.</translation>
    </message>
    <message>
        <source>Colour 13, pink.</source>
        <translation>Couleur 13, rose.</translation>
    </message>
    <message>
        <source>Colour 14, yellow.</source>
        <translation>Couleur 14, jaune.</translation>
    </message>
    <message>
        <source>Colour 15, white.</source>
        <translation>Couleur 15, blanc.</translation>
    </message>
    <message>
        <source>The Windows command that deletes a file, in GSysteme: GSysteme(&quot;[supprime] vieux.txt&quot;);</source>
        <translation>La commande Windows qui supprime un fichier, dans GSysteme : GSysteme(&quot;[supprime] vieux.txt&quot;);</translation>
    </message>
    <message>
        <source>Closes the main program: &apos;return 0;&apos; and &apos;}&apos;.</source>
        <translation>Ferme le programme principal : « return 0; » et « } ».</translation>
    </message>
    <message>
        <source>the include lines, int main(int argc, char *argv[]) and {</source>
        <translation>les lignes d&apos;inclusion, int main(int argc, char *argv[]) et {</translation>
    </message>
    <message>
        <source>return 0; and }</source>
        <translation>return 0; et }</translation>
    </message>
</context>
<context>
    <name>VocabularyDialog</name>
    <message>
        <source>Vocabulary</source>
        <translation>Vocabulaire</translation>
    </message>
    <message>
        <source>Search a keyword, a marker, the C or a word of its use</source>
        <translation>Cherchez un mot-clé, un marqueur, le C ou un mot de son usage</translation>
    </message>
    <message>
        <source>Pseudo-code</source>
        <translation>Pseudo-code</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Usage</translation>
    </message>
</context>
<context>
    <name>quendorak</name>
    <message>
        <source>%1; --max-input-size SIZE sets another</source>
        <translation>%1 ; --max-input-size SIZE en fixe une autre</translation>
    </message>
    <message>
        <source>%1: %2 more warnings not shown</source>
        <translation>%1 : %2 autres avertissements non affichés</translation>
    </message>
    <message>
        <source>%1 with --strict; nothing written</source>
        <translation>%1 avec --strict ; rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>%1: out of memory</source>
        <translation>%1 : mémoire insuffisante</translation>
    </message>
    <message>
        <source>[%1/%2] converting</source>
        <translation>[%1/%2] conversion</translation>
    </message>
    <message>
        <source>quendorak: cannot create directory &apos;%1&apos;: %2</source>
        <translation>quendorak : impossible de créer le dossier « %1 » : %2</translation>
    </message>
    <message>
        <source>cannot write the standard output</source>
        <translation>impossible d&apos;écrire sur la sortie standard</translation>
    </message>
    <message>
        <source>%1: the chart is written as .svg, .png or .pdf</source>
        <translation>%1 : l&apos;algorigramme s&apos;écrit en .svg, .png ou .pdf</translation>
    </message>
    <message>
        <source>%1: cannot write %2: %3</source>
        <translation>%1 : impossible d&apos;écrire %2 : %3</translation>
    </message>
    <message>
        <source>Draws the flowcharts of a pseudo-code program.</source>
        <translation>Dessine les algorigrammes d&apos;un programme en pseudo-code.</translation>
    </message>
    <message>
        <source>Write the charts to FILE (.svg, .png or .pdf); SVG on standard output without it.</source>
        <translation>Écrire les algorigrammes dans FILE (.svg, .png ou .pdf) ; sans cette option, SVG sur la sortie standard.</translation>
    </message>
    <message>
        <source>Only the chart of function NAME.</source>
        <translation>Seulement l&apos;algorigramme de la fonction NAME.</translation>
    </message>
    <message>
        <source>Encoding of the file (default utf-8).</source>
        <translation>Encodage du fichier (utf-8 par défaut).</translation>
    </message>
    <message>
        <source>The pseudo-code file.</source>
        <translation>Le fichier de pseudo-code.</translation>
    </message>
    <message>
        <source>give one pseudo-code file</source>
        <translation>donnez un fichier de pseudo-code</translation>
    </message>
    <message>
        <source>unknown encoding &apos;%1&apos;</source>
        <translation>encodage inconnu « %1 »</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>%1: no function named &apos;%2&apos;</source>
        <translation>%1 : aucune fonction nommée « %2 »</translation>
    </message>
    <message>
        <source>quendorak: %1 is not installed beside quendorak</source>
        <translation>quendorak : %1 n&apos;est pas installé à côté de quendorak</translation>
    </message>
    <message>
        <source>quendorak: cannot start %1: %2</source>
        <translation>quendorak : impossible de lancer %1 : %2</translation>
    </message>
    <message>
        <source>larger than %1, the most this build can hold</source>
        <translation>plus de %1, le maximum que cette version peut contenir</translation>
    </message>
    <message>
        <source>larger than %1, the input size limit</source>
        <translation>plus de %1, la taille maximale d&apos;une entrée</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>cannot read standard input: it is closed</source>
        <translation>impossible de lire l&apos;entrée standard : elle est fermée</translation>
    </message>
    <message>
        <source>quendorak: reading the program from standard input; end it with Ctrl-D on a line of its own</source>
        <translation>quendorak : lecture du programme sur l&apos;entrée standard ; terminez-le par Ctrl-D seul sur une ligne</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>impossible de lire l&apos;entrée standard : %1</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>lecture impossible : %1</translation>
    </message>
    <message>
        <source>is a directory</source>
        <translation>est un dossier</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a directory</source>
        <translation>« %1 » n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>standard input cannot be converted with --output-dir</source>
        <translation>l&apos;entrée standard ne peut pas être convertie avec --output-dir</translation>
    </message>
    <message>
        <source>&apos;%1&apos; and &apos;%2&apos; would both write &apos;%3&apos;</source>
        <translation>« %1 » et « %2 » écriraient tous deux « %3 »</translation>
    </message>
    <message>
        <source>the output &apos;%1&apos; is the input itself; nothing written</source>
        <translation>la sortie « %1 » est l&apos;entrée elle-même ; rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>the output &apos;%1&apos; is the input &apos;%2&apos;; nothing written</source>
        <translation>la sortie « %1 » est l&apos;entrée « %2 » ; rien n&apos;est écrit</translation>
    </message>
    <message>
        <source>unknown warning &apos;%1&apos; in &apos;%2&apos;; the warnings are: %3</source>
        <translation>avertissement inconnu « %1 » dans « %2 » ; les avertissements sont : %3</translation>
    </message>
    <message>
        <source>quendorak: cannot write standard output: it is closed</source>
        <translation>quendorak : impossible d&apos;écrire sur la sortie standard : elle est fermée</translation>
    </message>
    <message>
        <source>quendorak: cannot write standard output: %1</source>
        <translation>quendorak : impossible d&apos;écrire sur la sortie standard : %1</translation>
    </message>
    <message>
        <source>quendorak: %1</source>
        <translation>quendorak : %1</translation>
    </message>
    <message>
        <source>Try &apos;quendorak --help&apos; for more information.</source>
        <translation>Essayez « quendorak --help » pour en savoir plus.</translation>
    </message>
    <message>
        <source>Converts programs written in the French-keyword pseudo-language to C.
With no FILE, or with -, reads standard input and writes standard output.
quendorak run FILE [-- ARGS...] also compiles and runs it; quendorak build FILE [-o EXE]
compiles it (see quendorak run --help).
Exit status: 0 all converted, 1 some input failed, 2 usage error.
-Wno-CODE silences one kind of warning, -WCODE brings it back; the kinds:
  %1</source>
        <translation>Convertit en C les programmes écrits dans le pseudo-langage à mots-clés français.
Sans FILE, ou avec -, lit l&apos;entrée standard et écrit sur la sortie standard.
quendorak run FILE [-- ARGS...] le compile aussi et l&apos;exécute ; quendorak build FILE [-o EXE]
le compile (voir quendorak run --help).
Code de sortie : 0 tout est converti, 1 une entrée a échoué, 2 erreur d&apos;utilisation.
-Wno-CODE fait taire un type d&apos;avertissement, -WCODE le rétablit ; les types :
  %1</translation>
    </message>
    <message>
        <source>Write the C text to FILE (only with one input).</source>
        <translation>Écrit le texte C dans FILE (avec une seule entrée).</translation>
    </message>
    <message>
        <source>Write each input&apos;s C text to DIR/NAME.c (DIR is created if missing).</source>
        <translation>Écrit le texte C de chaque entrée dans DIR/NOM.c (DIR est créé s&apos;il manque).</translation>
    </message>
    <message>
        <source>Encoding of input and output: utf-8 (default), windows-1252, latin1, cp850, iso-8859-15, utf-16, ...</source>
        <translation>Encodage de l&apos;entrée et de la sortie : utf-8 (par défaut), windows-1252, latin1, cp850, iso-8859-15, utf-16, ...</translation>
    </message>
    <message>
        <source>No warnings.</source>
        <translation>Aucun avertissement.</translation>
    </message>
    <message>
        <source>A file with warnings fails: nothing written for it, exit 1.</source>
        <translation>Un fichier avec des avertissements échoue : rien n&apos;est écrit pour lui, code 1.</translation>
    </message>
    <message>
        <source>Threads at once: inputs converted side by side, or the pieces of one large input (default and most: the number of cores).</source>
        <translation>Fils d&apos;exécution simultanés : entrées converties côte à côte, ou morceaux d&apos;une seule grande entrée (par défaut et au plus : le nombre de cœurs).</translation>
    </message>
    <message>
        <source>Refuse an input of more than SIZE bytes; K, M and G mean KiB, MiB and GiB (default: 2G).</source>
        <translation>Refuse une entrée de plus de SIZE octets ; K, M et G valent Kio, Mio et Gio (par défaut : 2G).</translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation>Affiche cette aide.</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>Affiche la version.</translation>
    </message>
    <message>
        <source>Pseudo-code files to convert.</source>
        <translation>Fichiers de pseudo-code à convertir.</translation>
    </message>
    <message>
        <source>--output needs a file name</source>
        <translation>--output demande un nom de fichier</translation>
    </message>
    <message>
        <source>--output-dir needs a directory name</source>
        <translation>--output-dir demande un nom de dossier</translation>
    </message>
    <message>
        <source>--jobs needs a positive number, not &apos;%1&apos;</source>
        <translation>--jobs demande un nombre positif, pas « %1 »</translation>
    </message>
    <message>
        <source>--max-input-size needs a size such as 500M or 4G, not &apos;%1&apos;</source>
        <translation>--max-input-size demande une taille comme 500M ou 4G, pas « %1 »</translation>
    </message>
    <message>
        <source>--output and --output-dir cannot be used together</source>
        <translation>--output et --output-dir ne vont pas ensemble</translation>
    </message>
    <message>
        <source>--output takes one input; use --output-dir for several</source>
        <translation>--output prend une seule entrée ; utilisez --output-dir pour plusieurs</translation>
    </message>
    <message>
        <source>several inputs need --output-dir</source>
        <translation>plusieurs entrées demandent --output-dir</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>écriture impossible : %1</translation>
    </message>
    <message>
        <source>%1 (the link leads to &apos;%2&apos;)</source>
        <translation>%1 (le lien mène à « %2 »)</translation>
    </message>
    <message>
        <source>Converts FILE, compiles it with a C compiler and the console runtime, and runs it with ARGS.
The program uses this terminal; its exit status is this command&apos;s.</source>
        <translation>Convertit FILE, le compile avec un compilateur C et la bibliothèque de console, puis l&apos;exécute avec ARGS.
Le programme utilise ce terminal ; son code de sortie est celui de cette commande.</translation>
    </message>
    <message>
        <source>Converts FILE and compiles it with a C compiler and the console runtime into a program.</source>
        <translation>Convertit FILE et le compile en programme avec un compilateur C et la bibliothèque de console.</translation>
    </message>
    <message>
        <source>The C compiler (default: $CC, else cc, gcc or clang).</source>
        <translation>Le compilateur C (par défaut : $CC, sinon cc, gcc ou clang).</translation>
    </message>
    <message>
        <source>Encoding of FILE (default utf-8).</source>
        <translation>Encodage de FILE (utf-8 par défaut).</translation>
    </message>
    <message>
        <source>A file with warnings is not compiled, exit 1.</source>
        <translation>Un fichier avec des avertissements n&apos;est pas compilé, code 1.</translation>
    </message>
    <message>
        <source>Stop the compiler, and then the program, each after SECONDS (default: none).</source>
        <translation>Arrête le compilateur, puis le programme, chacun après SECONDS secondes (par défaut : jamais).</translation>
    </message>
    <message>
        <source>Stop the compiler after SECONDS (default: none).</source>
        <translation>Arrête le compilateur après SECONDS secondes (par défaut : jamais).</translation>
    </message>
    <message>
        <source>Write the program to EXE (default: FILE&apos;s name without its extension, here).</source>
        <translation>Écrit le programme dans EXE (par défaut : le nom de FILE sans son extension, ici).</translation>
    </message>
    <message>
        <source>The pseudo-code program.</source>
        <translation>Le programme en pseudo-code.</translation>
    </message>
    <message>
        <source>%1 needs a FILE</source>
        <translation>%1 demande un fichier (FILE)</translation>
    </message>
    <message>
        <source>%1 needs a FILE; standard input is the program&apos;s</source>
        <translation>%1 demande un fichier (FILE) ; l&apos;entrée standard est celle du programme</translation>
    </message>
    <message>
        <source>build takes one FILE</source>
        <translation>build prend un seul fichier (FILE)</translation>
    </message>
    <message>
        <source>--cc needs a compiler</source>
        <translation>--cc demande un compilateur</translation>
    </message>
    <message>
        <source>--timeout needs a positive number of seconds, not &apos;%1&apos;</source>
        <translation>--timeout demande un nombre positif de secondes, pas « %1 »</translation>
    </message>
    <message>
        <source>%1: %2 with --strict; not compiled</source>
        <translation>%1 : %2 avec --strict ; non compilé</translation>
    </message>
    <message>
        <source>%1: cannot read the built program: %2</source>
        <translation>%1 : impossible de lire le programme construit : %2</translation>
    </message>
    <message>
        <source>%1: cannot make it executable: %2</source>
        <translation>%1 : impossible de le rendre exécutable : %2</translation>
    </message>
    <message>
        <source>quendorak: cannot create a build folder: %1</source>
        <translation>quendorak : impossible de créer un dossier de construction : %1</translation>
    </message>
    <message>
        <source>quendorak: programs cannot run from %1 (mounted noexec?); building in %2 instead</source>
        <translation>quendorak : les programmes ne peuvent pas s’exécuter depuis %1 (monté noexec ?) ; construction dans %2 à la place</translation>
    </message>
    <message>
        <source>quendorak: programs cannot run from %1 (mounted noexec?), nor from %2; set TMPDIR to a folder where they can</source>
        <translation>quendorak : les programmes ne peuvent pas s’exécuter depuis %1 (monté noexec ?), ni depuis %2 ; donnez à TMPDIR un dossier où ils le peuvent</translation>
    </message>
    <message>
        <source>quendorak: %1 makes Windows programs, which do not run here; use &apos;quendorak build&apos;</source>
        <translation>quendorak : %1 produit des programmes Windows, qui ne s&apos;exécutent pas ici ; utilisez « quendorak build »</translation>
    </message>
    <message>
        <source>%1: no program name comes from a file name that is only an extension; give one with -o EXE</source>
        <translation>%1 : un nom de fichier qui n&apos;est qu&apos;une extension ne donne pas de nom de programme ; donnez-en un avec -o EXE</translation>
    </message>
    <message>
        <source>%1: the program would overwrite its own source; name another with -o</source>
        <translation>%1 : le programme écraserait sa propre source ; donnez un autre nom avec -o</translation>
    </message>
    <message>
        <source>; if %1 is mounted noexec, set TMPDIR to another folder</source>
        <translation> ; si %1 est monté noexec, donnez à TMPDIR un autre dossier</translation>
    </message>
    <message>
        <source>--%1 needs a number of at least %2, not &apos;%3&apos;</source>
        <translation>--%1 attend un nombre d&apos;au moins %2, pas « %3 »</translation>
    </message>
    <message>
        <source>Converts, builds and runs each program once per case (NAME.input, NAME.expected, NAME.args),
contained, and compares its output with the expected one.</source>
        <translation>Convertit, compile et exécute chaque programme une fois par cas (NAME.input, NAME.expected, NAME.args),
confiné, et compare sa sortie à celle attendue.</translation>
    </message>
    <message>
        <source>The folder of the cases (default: the folder named after FILE, else FILE&apos;s folder).</source>
        <translation>Le dossier des cas (par défaut : le dossier au nom de FILE, sinon celui de FILE).</translation>
    </message>
    <message>
        <source>Write the class&apos;s results to FILE (.html, .csv or .json).</source>
        <translation>Écrit les résultats de la classe dans FILE (.html, .csv ou .json).</translation>
    </message>
    <message>
        <source>Letter case does not count.</source>
        <translation>Les majuscules et minuscules ne comptent pas.</translation>
    </message>
    <message>
        <source>Spacing within lines does not count.</source>
        <translation>Les espaces dans les lignes ne comptent pas.</translation>
    </message>
    <message>
        <source>Numbers are equal within X (12.500000 and 12.5).</source>
        <translation>Les nombres sont égaux à X près (12.500000 et 12.5).</translation>
    </message>
    <message>
        <source>Stop a case after SECONDS, wall and CPU (default 5).</source>
        <translation>Arrête un cas après SECONDS, en temps réel et en temps de calcul (5 par défaut).</translation>
    </message>
    <message>
        <source>Memory of a program, in MB (default 256).</source>
        <translation>Mémoire d&apos;un programme, en Mo (256 par défaut).</translation>
    </message>
    <message>
        <source>Output kept of a case, in KB (default 1024).</source>
        <translation>Sortie gardée d&apos;un cas, en Ko (1024 par défaut).</translation>
    </message>
    <message>
        <source>Encoding of the programs (default utf-8).</source>
        <translation>Encodage des programmes (utf-8 par défaut).</translation>
    </message>
    <message>
        <source>Pupils graded at once (default: all cores).</source>
        <translation>Élèves corrigés en même temps (par défaut : tous les cœurs).</translation>
    </message>
    <message>
        <source>Refuse to run without bubblewrap.</source>
        <translation>Refuse de lancer sans bubblewrap.</translation>
    </message>
    <message>
        <source>A pupil&apos;s program, or a folder holding one; several with --report.</source>
        <translation>Le programme d&apos;un élève, ou un dossier qui le contient ; plusieurs avec --report.</translation>
    </message>
    <message>
        <source>test needs a FILE</source>
        <translation>test demande un fichier (FILE)</translation>
    </message>
    <message>
        <source>--report writes .html, .csv or .json, not &apos;%1&apos;</source>
        <translation>--report écrit du .html, .csv ou .json, pas « %1 »</translation>
    </message>
    <message>
        <source>several programs need --cases DIR</source>
        <translation>plusieurs programmes demandent --cases DIR</translation>
    </message>
    <message>
        <source>quendorak: cannot write %1: %2</source>
        <translation>quendorak : impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>quendorak: bubblewrap is not installed (sudo apt-get install bubblewrap), and --require-sandbox was given</source>
        <translation>quendorak : bubblewrap n&apos;est pas installé (sudo apt-get install bubblewrap), et --require-sandbox a été donné</translation>
    </message>
    <message>
        <source>quendorak: bubblewrap is not installed: the programs run with time, memory and output limits, but files and network are not isolated (sudo apt-get install bubblewrap)</source>
        <translation>quendorak : bubblewrap n&apos;est pas installé : les programmes tournent avec des limites de temps, de mémoire et de sortie, mais les fichiers et le réseau ne sont pas isolés (sudo apt-get install bubblewrap)</translation>
    </message>
    <message>
        <source>%1: does not compile: %2</source>
        <translation>%1 : ne compile pas : %2</translation>
    </message>
    <message>
        <source>--%1 needs a positive whole number, not &apos;%2&apos;</source>
        <translation>--%1 attend un nombre entier positif, pas « %2 »</translation>
    </message>
    <message>
        <source>Runs FILE one pseudo-code line at a time, its input from this command&apos;s, and prints the trace table: each line run, the variables after it, what it printed.</source>
        <translation>Exécute FILE une ligne de pseudo-code à la fois, avec l&apos;entrée de cette commande, et affiche le tableau de suivi : chaque ligne exécutée, les variables après elle, ce qu&apos;elle a affiché.</translation>
    </message>
    <message>
        <source>text (default), csv, json or html.</source>
        <translation>text (par défaut), csv, json ou html.</translation>
    </message>
    <message>
        <source>Stop after N steps (default 10000).</source>
        <translation>S&apos;arrête après N pas (10000 par défaut).</translation>
    </message>
    <message>
        <source>Stop the program after SECONDS (default: none).</source>
        <translation>Arrête le programme après SECONDS secondes (par défaut : jamais).</translation>
    </message>
    <message>
        <source>trace needs a FILE</source>
        <translation>trace demande un fichier (FILE)</translation>
    </message>
    <message>
        <source>--format is text, csv, json or html, not &apos;%1&apos;</source>
        <translation>--format vaut text, csv, json ou html, pas « %1 »</translation>
    </message>
    <message>
        <source>Trace of %1</source>
        <translation>Tableau de suivi de %1</translation>
    </message>
    <message>
        <source>quendorak: cannot write the standard output</source>
        <translation>quendorak : impossible d&apos;écrire sur la sortie standard</translation>
    </message>
    <message>
        <source>%1:%2:%3: warning: %4 [%5]</source>
        <translation>%1:%2:%3: attention : %4 [%5]</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>1 avertissement</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 avertissements</translation>
    </message>
    <message>
        <source>%1 names no compiler</source>
        <translation>%1 ne nomme aucun compilateur</translation>
    </message>
    <message>
        <source>C compiler &apos;%1&apos; (from %2) not found or not executable</source>
        <translation>compilateur C « %1 » (venant de %2) introuvable ou non exécutable</translation>
    </message>
    <message>
        <source>no C compiler found: install mingw-w64 (gcc) or Visual Studio&apos;s C tools (cl), or name one with --cc</source>
        <translation>aucun compilateur C trouvé : installez mingw-w64 (gcc) ou les outils C de Visual Studio (cl), ou nommez-en un avec --cc</translation>
    </message>
    <message>
        <source>no C compiler found: install gcc or clang (on Debian or Ubuntu: sudo apt-get install gcc), or name one with --cc</source>
        <translation>aucun compilateur C trouvé : installez gcc ou clang (sur Debian ou Ubuntu : sudo apt-get install gcc), ou nommez-en un avec --cc</translation>
    </message>
    <message>
        <source>cannot create the build folder %1</source>
        <translation>impossible de créer le dossier de construction %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>cannot start the C compiler %1: %2</source>
        <translation>impossible de lancer le compilateur C %1 : %2</translation>
    </message>
    <message>
        <source>the build was interrupted</source>
        <translation>la construction a été interrompue</translation>
    </message>
    <message>
        <source>the C compiler ran longer than %1 s (--timeout) and was stopped</source>
        <translation>le compilateur C a tourné plus de %1 s (--timeout) et a été arrêté</translation>
    </message>
    <message>
        <source>the C compiler %1 crashed</source>
        <translation>le compilateur C %1 s&apos;est planté</translation>
    </message>
    <message>
        <source>the C compiler failed (exit status %1)</source>
        <translation>le compilateur C a échoué (code de sortie %1)</translation>
    </message>
    <message>
        <source>the C compiler made no program</source>
        <translation>le compilateur C n&apos;a produit aucun programme</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>attention</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>contained runs need a POSIX system</source>
        <translation>les exécutions confinées demandent un système POSIX</translation>
    </message>
    <message>
        <source>%1 makes Windows programs, which do not run here</source>
        <translation>%1 produit des programmes Windows, qui ne tournent pas ici</translation>
    </message>
    <message>
        <source>gdb is not installed: sudo apt-get install gdb</source>
        <translation>gdb n&apos;est pas installé : sudo apt-get install gdb</translation>
    </message>
    <message>
        <source>cannot start gdb: %1</source>
        <translation>impossible de lancer gdb : %1</translation>
    </message>
    <message>
        <source>gdb refused &apos;%1&apos;: %2</source>
        <translation>gdb a refusé « %1 » : %2</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>fermé</translation>
    </message>
    <message>
        <source>gdb ended</source>
        <translation>gdb s&apos;est arrêté</translation>
    </message>
    <message>
        <source>no stop within %1 ms</source>
        <translation>aucun arrêt en %1 ms</translation>
    </message>
    <message>
        <source>open</source>
        <translation>ouvert</translation>
    </message>
    <message>
        <source>segmentation fault</source>
        <translation>erreur de segmentation</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>abandon</translation>
    </message>
    <message>
        <source>arithmetic error, such as a division by zero</source>
        <translation>erreur arithmétique, comme une division par zéro</translation>
    </message>
    <message>
        <source>illegal instruction</source>
        <translation>instruction illégale</translation>
    </message>
    <message>
        <source>bus error</source>
        <translation>erreur de bus</translation>
    </message>
    <message>
        <source>killed</source>
        <translation>tué</translation>
    </message>
    <message>
        <source>terminated</source>
        <translation>terminé</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>quitté</translation>
    </message>
    <message>
        <source>broken pipe</source>
        <translation>tube brisé</translation>
    </message>
    <message>
        <source>hang-up</source>
        <translation>raccroché</translation>
    </message>
    <message>
        <source>unknown signal</source>
        <translation>signal inconnu</translation>
    </message>
    <message>
        <source>%1: the program stopped with exception 0x%2</source>
        <translation>%1 : le programme s&apos;est arrêté sur l&apos;exception 0x%2</translation>
    </message>
    <message>
        <source>%1:%2: the program stopped on signal %3 (%4)</source>
        <translation>%1:%2 : le programme s&apos;est arrêté sur le signal %3 (%4)</translation>
    </message>
    <message>
        <source>%1: the program stopped on signal %2 (%3)</source>
        <translation>%1 : le programme s&apos;est arrêté sur le signal %2 (%3)</translation>
    </message>
    <message>
        <source>%1: the program ran longer than %2 s (--timeout) and was stopped</source>
        <translation>%1 : le programme a tourné plus de %2 s (--timeout) et a été arrêté</translation>
    </message>
    <message>
        <source>%1: the program could not be started: %2</source>
        <translation>%1 : le programme n&apos;a pas pu être lancé : %2</translation>
    </message>
    <message>
        <source>the program is already running</source>
        <translation>le programme tourne déjà</translation>
    </message>
    <message>
        <source>cannot write the console runtime: %1</source>
        <translation>impossible d&apos;écrire la bibliothèque de console : %1</translation>
    </message>
    <message>
        <source>step</source>
        <translation>pas</translation>
    </message>
    <message>
        <source>line</source>
        <translation>ligne</translation>
    </message>
    <message>
        <source>code</source>
        <translation>code</translation>
    </message>
    <message>
        <source>output</source>
        <translation>affichage</translation>
    </message>
    <message>
        <source>more than %1 steps (--max-steps): the trace stops here</source>
        <translation>plus de %1 pas (--max-steps) : le suivi s&apos;arrête ici</translation>
    </message>
    <message>
        <source>the program ran longer than %1 s (--timeout) and was stopped</source>
        <translation>le programme a tourné plus de %1 s (--timeout) et a été arrêté</translation>
    </message>
    <message>
        <source>; try --encoding windows-1252</source>
        <translation> ; essayez --encoding windows-1252</translation>
    </message>
    <message>
        <source>%1: no such folder of cases</source>
        <translation>%1 : ce dossier de cas n&apos;existe pas</translation>
    </message>
    <message>
        <source>%1: no cases (NAME.expected, with NAME.input)</source>
        <translation>%1 : aucun cas (NAME.expected, avec NAME.input)</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>the program could not be started: %1</source>
        <translation>le programme n&apos;a pas pu être lancé : %1</translation>
    </message>
    <message>
        <source>still running after %1 s</source>
        <translation>tourne encore après %1 s</translation>
    </message>
    <message>
        <source>printed more than %1 bytes; the rest was dropped</source>
        <translation>a écrit plus de %1 octets ; la suite a été ignorée</translation>
    </message>
    <message>
        <source>stopped on signal %1 (%2)</source>
        <translation>arrêté par le signal %1 (%2)</translation>
    </message>
    <message>
        <source>line %1: expected %2, got %3</source>
        <translation>ligne %1 : attendu %2, obtenu %3</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>réussi</translation>
    </message>
    <message>
        <source>wrong output</source>
        <translation>sortie fausse</translation>
    </message>
    <message>
        <source>too long</source>
        <translation>trop long</translation>
    </message>
    <message>
        <source>crashed</source>
        <translation>planté</translation>
    </message>
    <message>
        <source>too much output</source>
        <translation>trop de sortie</translation>
    </message>
    <message>
        <source>does not compile</source>
        <translation>ne compile pas</translation>
    </message>
    <message>
        <source>%1: no such file or folder</source>
        <translation>%1 : ce fichier ou dossier n&apos;existe pas</translation>
    </message>
    <message>
        <source>%1: no pseudo-code file (.qdk, .algo or .txt) in this folder</source>
        <translation>%1 : aucun fichier de pseudo-code (.qdk, .algo ou .txt) dans ce dossier</translation>
    </message>
    <message>
        <source>%1: several pseudo-code files in this folder: %2</source>
        <translation>%1 : plusieurs fichiers de pseudo-code dans ce dossier : %2</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>trop grand</translation>
    </message>
    <message>
        <source>cannot create a build folder: %1</source>
        <translation>impossible de créer un dossier de compilation : %1</translation>
    </message>
    <message>
        <source>pupil</source>
        <translation>élève</translation>
    </message>
    <message>
        <source>mark</source>
        <translation>note</translation>
    </message>
    <message>
        <source>warnings</source>
        <translation>avertissements</translation>
    </message>
    <message>
        <source>compile error</source>
        <translation>erreur de compilation</translation>
    </message>
    <message>
        <source>Results of the class</source>
        <translation>Résultats de la classe</translation>
    </message>
    <message>
        <source>request from another site</source>
        <translation>requête venue d&apos;un autre site</translation>
    </message>
    <message>
        <source>JSON expected</source>
        <translation>JSON attendu</translation>
    </message>
    <message>
        <source>request too large</source>
        <translation>requête trop grande</translation>
    </message>
    <message>
        <source>a JSON object expected</source>
        <translation>un objet JSON attendu</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>introuvable</translation>
    </message>
    <message>
        <source>The page of quendorak serve was not built (npm was missing when it was compiled). Run npm ci in web/, then build again.</source>
        <translation>La page de quendorak serve n&apos;a pas été construite (npm manquait à la compilation). Lancez npm ci dans web/, puis recompilez.</translation>
    </message>
    <message>
        <source>cannot listen on %1:%2: %3</source>
        <translation>impossible d&apos;écouter sur %1:%2 : %3</translation>
    </message>
    <message>
        <source>too many wrong codes: wait a minute</source>
        <translation>trop de codes faux : attendez une minute</translation>
    </message>
    <message>
        <source>a name of 1 to 60 characters, please</source>
        <translation>un nom de 1 à 60 caractères, s&apos;il vous plaît</translation>
    </message>
    <message>
        <source>the server cannot write its data folder</source>
        <translation>le serveur ne peut pas écrire dans son dossier de données</translation>
    </message>
    <message>
        <source>join the class first</source>
        <translation>rejoignez d&apos;abord la classe</translation>
    </message>
    <message>
        <source>the teacher&apos;s code is needed</source>
        <translation>le code du professeur est nécessaire</translation>
    </message>
    <message>
        <source>no such pupil</source>
        <translation>cet élève n&apos;existe pas</translation>
    </message>
    <message>
        <source>not from this server&apos;s page</source>
        <translation>ne vient pas de la page de ce serveur</translation>
    </message>
    <message>
        <source>a grading is already under way</source>
        <translation>une évaluation est déjà en cours</translation>
    </message>
    <message>
        <source>no such exercise</source>
        <translation>cet exercice n&apos;existe pas</translation>
    </message>
    <message>
        <source>the exercise has no cases</source>
        <translation>l&apos;exercice n&apos;a aucun cas</translation>
    </message>
    <message>
        <source>A classroom server: pupils write, convert and run pseudo-code in a browser.</source>
        <translation>Un serveur pour la classe : les élèves écrivent, convertissent et exécutent du pseudo-code dans un navigateur.</translation>
    </message>
    <message>
        <source>Address and port to listen on (default 127.0.0.1:8080).</source>
        <translation>Adresse et port d&apos;écoute (127.0.0.1:8080 par défaut).</translation>
    </message>
    <message>
        <source>Folder of the pupils&apos; work (default: the user&apos;s data folder).</source>
        <translation>Dossier du travail des élèves (par défaut : le dossier de données de l&apos;utilisateur).</translation>
    </message>
    <message>
        <source>The class code pupils enter (default: one is generated; also $QUENDORAK_CLASS_CODE).</source>
        <translation>Le code de la classe que les élèves saisissent (par défaut : un code est généré ; aussi $QUENDORAK_CLASS_CODE).</translation>
    </message>
    <message>
        <source>The teacher&apos;s code (default: one is generated; also $QUENDORAK_TEACHER_CODE).</source>
        <translation>Le code du professeur (par défaut : un code est généré ; aussi $QUENDORAK_TEACHER_CODE).</translation>
    </message>
    <message>
        <source>Programs running at once (default: the cores).</source>
        <translation>Programmes exécutés en même temps (par défaut : les cœurs).</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>--listen wants ADDR:PORT, such as 0.0.0.0:8080, not &apos;%1&apos;</source>
        <translation>--listen attend ADRESSE:PORT, comme 0.0.0.0:8080, pas « %1 »</translation>
    </message>
    <message>
        <source>--data names no folder</source>
        <translation>--data ne nomme aucun dossier</translation>
    </message>
    <message>
        <source>a class code has 6 to 64 visible ASCII characters</source>
        <translation>un code de classe a de 6 à 64 caractères ASCII visibles</translation>
    </message>
    <message>
        <source>a teacher code has 6 to 64 visible ASCII characters</source>
        <translation>un code de professeur a de 6 à 64 caractères ASCII visibles</translation>
    </message>
    <message>
        <source>the class code and the teacher code must differ</source>
        <translation>le code de la classe et celui du professeur doivent différer</translation>
    </message>
    <message>
        <source>--runs wants a number from 1 to 1024</source>
        <translation>--runs attend un nombre de 1 à 1024</translation>
    </message>
    <message>
        <source>the program is too large to convert</source>
        <translation>le programme est trop grand pour être converti</translation>
    </message>
    <message>
        <source>unexpected binary message</source>
        <translation>message binaire inattendu</translation>
    </message>
    <message>
        <source>your program could not be saved: %1</source>
        <translation>votre programme n&apos;a pas pu être enregistré : %1</translation>
    </message>
    <message>
        <source>too many messages: wait a moment</source>
        <translation>trop de messages : attendez un instant</translation>
    </message>
    <message>
        <source>a message must be a JSON object</source>
        <translation>un message doit être un objet JSON</translation>
    </message>
    <message>
        <source>an edit holds the whole text</source>
        <translation>une modification contient le texte entier</translation>
    </message>
    <message>
        <source>unknown message type &apos;%1&apos;</source>
        <translation>type de message inconnu « %1 »</translation>
    </message>
    <message>
        <source>the program is larger than %1 KB and is not kept</source>
        <translation>le programme dépasse %1 Ko et n&apos;est pas gardé</translation>
    </message>
    <message>
        <source>your program is already running</source>
        <translation>votre programme tourne déjà</translation>
    </message>
    <message>
        <source>too many runs: wait a few seconds</source>
        <translation>trop d&apos;exécutions : attendez quelques secondes</translation>
    </message>
    <message>
        <source>class code: %1</source>
        <translation>code de la classe : %1</translation>
    </message>
    <message>
        <source>teacher code: %1</source>
        <translation>code du professeur : %1</translation>
    </message>
    <message>
        <source>the codes (class %1, teacher %2) are in %3</source>
        <translation>les codes (classe %1, professeur %2) sont dans %3</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>cannot write the codes into %1: %2</source>
        <translation>impossible d&apos;écrire les codes dans %1 : %2</translation>
    </message>
    <message>
        <source>quendorak serve: listening beyond this machine needs bubblewrap, so that the pupils&apos; programs run isolated: sudo apt-get install bubblewrap</source>
        <translation>quendorak serve : écouter au-delà de cette machine demande bubblewrap, pour que les programmes des élèves tournent isolés : sudo apt-get install bubblewrap</translation>
    </message>
    <message>
        <source>quendorak serve: bubblewrap is not installed: the programs run with limits, but files and network are not isolated</source>
        <translation>quendorak serve : bubblewrap n&apos;est pas installé : les programmes tournent avec des limites, mais les fichiers et le réseau ne sont pas isolés</translation>
    </message>
    <message>
        <source>quendorak serve: the class is at http://%1:%2/ (the teacher&apos;s page: /teacher), data in %3</source>
        <translation>quendorak serve : la classe est à http://%1:%2/ (la page du professeur : /teacher), données dans %3</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>impossible de créer %1</translation>
    </message>
    <message>
        <source>the flowchart program is not installed beside the server</source>
        <translation>le programme des organigrammes n&apos;est pas installé à côté du serveur</translation>
    </message>
    <message>
        <source>cannot write the program for its flowchart</source>
        <translation>impossible d&apos;écrire le programme pour son organigramme</translation>
    </message>
    <message>
        <source>the flowchart took longer than %1 s and was stopped</source>
        <translation>l&apos;organigramme a pris plus de %1 s et a été arrêté</translation>
    </message>
    <message>
        <source>the flowchart could not be drawn</source>
        <translation>l&apos;organigramme n&apos;a pas pu être dessiné</translation>
    </message>
    <message>
        <source>the flowchart is too large to show</source>
        <translation>l&apos;organigramme est trop grand pour être affiché</translation>
    </message>
    <message>
        <source>no step-by-step session: start one first</source>
        <translation>aucun pas à pas en cours : commencez-en un d&apos;abord</translation>
    </message>
    <message>
        <source>the step-by-step session lasted more than %1 minutes</source>
        <translation>le pas à pas a duré plus de %1 minutes</translation>
    </message>
    <message>
        <source>cannot give the program its terminal</source>
        <translation>impossible de donner son terminal au programme</translation>
    </message>
    <message>
        <source>the program&apos;s limits could not be set</source>
        <translation>les limites du programme n&apos;ont pas pu être posées</translation>
    </message>
    <message>
        <source>more than %1 steps: the session stops here</source>
        <translation>plus de %1 pas : le pas à pas s&apos;arrête ici</translation>
    </message>
    <message>
        <source>Hours unused after which a pupil or the teacher enters again (default 12).</source>
        <translation>Heures sans utilisation après lesquelles un élève ou le professeur entre de nouveau (12 par défaut).</translation>
    </message>
    <message>
        <source>--session-hours wants a number of hours from 1 to 8760</source>
        <translation>--session-hours attend un nombre d’heures de 1 à 8760</translation>
    </message>
    <message>
        <source>your session is over: enter your name again</source>
        <translation>votre session est terminée : entrez de nouveau votre nom</translation>
    </message>
    <message>
        <source>the position is not in the program</source>
        <translation>la position n&apos;est pas dans le programme</translation>
    </message>
    <message>
        <source>too many wrong rejoin codes for this name: wait a minute, or ask the teacher for a new code</source>
        <translation>trop de codes personnels faux pour ce nom : attendez une minute, ou demandez un nouveau code au professeur</translation>
    </message>
    <message>
        <source>this name has already joined: enter its rejoin code (shown on the first join; the teacher can give a new one)</source>
        <translation>ce nom est déjà entré : tapez son code personnel (affiché à la première entrée ; le professeur peut en donner un nouveau)</translation>
    </message>
    <message>
        <source>wrong rejoin code for this name</source>
        <translation>code personnel faux pour ce nom</translation>
    </message>
    <message>
        <source>The other commands, each with its --help: quendorak trace FILE (the trace table),
quendorak test FILE... (checks against a teacher&apos;s cases), quendorak flowchart FILE
(the flowcharts), quendorak serve (the classroom server).</source>
        <translation>Les autres commandes, chacune avec son --help : quendorak trace FILE (le tableau de suivi),
quendorak test FILE... (la vérification avec les cas du professeur), quendorak flowchart FILE
(les algorigrammes), quendorak serve (le serveur de la classe).</translation>
    </message>
    <message numerus="yes">
        <source>%n of %1 cases passed</source>
        <translation>
            <numerusform>%n cas réussi sur %1</numerusform>
            <numerusform>%n cas réussis sur %1</numerusform>
        </translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither a command (run, build, trace, test, flowchart, serve) nor a file</source>
        <translation>« %1 » n&apos;est ni une commande (run, build, trace, test, flowchart, serve) ni un fichier</translation>
    </message>
    <message>
        <source>a step is &apos;next&apos;, &apos;in&apos;, &apos;out&apos; or &apos;continue&apos;</source>
        <translation>un pas est « next », « in », « out » ou « continue »</translation>
    </message>
    <message>
        <source>no program saved yet</source>
        <translation>aucun programme enregistré pour l’instant</translation>
    </message>
    <message>
        <source>wrong class code: your teacher gives it</source>
        <translation>code de la classe faux : votre professeur le donne</translation>
    </message>
    <message>
        <source>wrong teacher&apos;s code</source>
        <translation>code du professeur faux</translation>
    </message>
    <message>
        <source>quendorak serve: %1</source>
        <translation>quendorak serve : %1</translation>
    </message>
</context>
<context>
    <name>quendorak::run::TerminalProgram</name>
    <message>
        <source>a program is already running</source>
        <translation>un programme est déjà en cours</translation>
    </message>
</context>
</TS>
