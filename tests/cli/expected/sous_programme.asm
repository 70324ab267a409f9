    		0	* ======================================
    		0	* SOUS_PROGRAMME.AS9 - APPEL D'UN SOUS-P
    		0	* --------------------------------------
    		0	* LE SOUS-PROGRAMME CARRE CALCULE LE CAR
    		0	* BSR RANGE L'ADRESSE DE RETOUR SUR LA P
    		0	* SOUS-PROGRAMME ; RTS LA REPREND ET REV
    		0	* LE BSR. LA PILE DOIT DONC ÊTRE PLACÉE 
    		0	* ======================================
FC00	10 CE 04 00	4	LDS #$0400
FC04	86 03	2	LDA #$03
FC06	8D 09	7	BSR CARRE
FC08	D7 20	4	STB $20
FC0A	86 0C	2	LDA #$0C
FC0C	8D 03	7	BSR CARRE
FC0E	DD 22	5	STD $22
FC10	3F	0	END
    		0	* --------------------------------------
    		0	* CARRE : D = A X A (LE RÉSULTAT TIENT D
    		0	* --------------------------------------
    	FC11	0	CARRE
FC11	1F 89	6	TFR A,B
FC13	3D	11	MUL
FC14	39	5	RTS
