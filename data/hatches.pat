; Motifs de hachure standard du programme, en millimètres.
;
; Chaque motif est une ligne d'en-tête "*NOM,description" suivie d'une ligne par famille de lignes parallèles :
;   angle en degrés, origine x, origine y, décalage le long de la ligne, écart entre les lignes[, tirets]
; Un tiret de longueur positive est tracé, une longueur négative est un vide, 0 est un point ; 6 tirets au plus par ligne.
; Un motif finit à l'en-tête suivant ou à une ligne vide. Les lignes qui commencent par ';' sont des commentaires.
;
*LINE,Lignes horizontales parallèles
0, 0,0, 0,3.175
*VLINE,Lignes verticales parallèles
90, 0,0, 0,3.175
*DIAG,Lignes diagonales à 45° (coupe courante)
45, 0,0, 0,3.175
*DIAG2,Lignes diagonales à 135°
135, 0,0, 0,3.175
*DIAGW,Lignes diagonales espacées
45, 0,0, 0,6.35
*DASH,Lignes horizontales en tirets
0, 0,0, 3.175,3.175, 3.175,-3.175
*NET,Quadrillage horizontal et vertical
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*NET45,Quadrillage diagonal (hachures croisées)
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*CROSS,Rangées de petites croix
0, 0,0, 0,6, 3,-3
90, 1.5,-1.5, 0,6, 3,-3
*BRICK,Assises de briques ou de maçonnerie
0, 0,0, 0,6.35
90, 0,0, 6.35,6.35, 6.35,-6.35
*BRICK2,Grandes briques en panneresses
0, 0,0, 0,12.7
90, 0,0, 12.7,12.7, 12.7,-12.7
*SQUARE,Petits carrés
0, 0,0, 0,3.175, 3.175,-3.175
90, 0,0, 0,3.175, 3.175,-3.175
*DOTS,Suite de points
0, 0,0, 0.79375,1.5875, 0,-1.5875
*DOTS2,Points espacés
0, 0,0, 1.5875,3.175, 0,-3.175
*STEEL,Coupe d'acier (doubles lignes diagonales)
45, 0,0, 0,3.175
45, 0,1.5875, 0,3.175
*EARTH,Terre
0, 0,0, 6.35,6.35, 6.35,-6.35
0, 0,2.38125, 6.35,6.35, 6.35,-6.35
0, 0,4.7625, 6.35,6.35, 6.35,-6.35
90, 0.79375,5.55625, 6.35,6.35, 6.35,-6.35
90, 3.175,5.55625, 6.35,6.35, 6.35,-6.35
90, 5.55625,5.55625, 6.35,6.35, 6.35,-6.35
