    		0	* ======================================
    		0	* CONSTANTES.AS9 - DES CONSTANTES NOMMÉE
    		0	* --------------------------------------
    		0	* UNE LIGNE "NOM EQU VALEUR" DONNE UN NO
    		0	* DANS LES LIGNES QUI SUIVENT, LE NOM ES
    		0	* VALEUR AVANT L'ANALYSE : LDX #ZONE DEV
    		0	* LE PROGRAMME REMPLIT UNE ZONE DE LA RA
    		0	* ======================================
    		0	ZONE    EQU $0200       ; ADRESSE DU DÉB
    		0	TAILLE  EQU $10         ; NOMBRE D'OCTET
    		0	MOTIF   EQU $AA         ; OCTET ÉCRIT DA
    		0	FIN     EQU $0300       ; OÙ RANGER L'AD
FC00	8E 02 00	3	LDX #$0200
FC03	86 AA	2	LDA #$AA
FC05	C6 10	2	LDB #$10
    	FC07	0	REMPLIR
FC07	A7 80	6	STA ,X+
FC09	5A	2	DECB
FC0A	26 FB	3	BNE REMPLIR
FC0C	BF 03 00	6	STX $0300
FC0F	3F	0	END
