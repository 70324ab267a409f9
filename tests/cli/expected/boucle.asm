    		0	* ======================================
    		0	* BOUCLE.AS9 - UNE BOUCLE DE COMPTAGE
    		0	* --------------------------------------
    		0	* B COMPTE À REBOURS DE 10 ($0A) JUSQU'À
    		0	* LA VALEUR DE B EST AJOUTÉE À L'ACCUMUL
    		0	* DONC À LA FIN 10+9+...+1 = 55 ($37).
    		0	* LE PROGRAMME COMMENCE AU DÉBUT DE LA R
    		0	* VARIABLES SONT DANS LA RAM, EN MODE DI
    		0	* ======================================
    		0	ORG $FC00
FC00	86 00	2	LDA #$00
FC02	C6 0A	2	LDB #$0A
    	FC04	0	BOUCLE
FC04	D7 10	4	STB $10
FC06	9B 10	4	ADDA $10
FC08	5A	2	DECB
FC09	26 F9	3	BNE BOUCLE
FC0B	97 11	4	STA $11
FC0D	3F	0	END
